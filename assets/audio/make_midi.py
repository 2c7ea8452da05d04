#!/usr/bin/env python3
"""Writes the game's music, Lunko.mid: a light, looping General MIDI tune.

Format 1, 480 ticks a beat, a conductor track and five instrument tracks.
The form is A A' B A'' (32 bars of 4/4 at 128 beats a minute, one minute);
the last bar turns back to the first chord so that the replay from the
start sounds continuous.  Every track ends at the same tick.
Usage: make_midi.py OUT.mid
"""
import struct
import sys

TPB = 480                  # ticks per beat
BPM = 128
BAR = 4 * TPB

NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch(name):
    """'C5' -> 72, 'F#4' -> 66 (middle C is C4 = 60)."""
    base = NOTE[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        base += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        base -= 1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + base


def phrase(text):
    """'E5/.5 G5/.5 r/1' -> [(pitch or None, beats), ...]."""
    out = []
    for item in text.split():
        name, beats = item.split("/")
        out.append((None if name == "r" else pitch(name), float(beats)))
    return out


# The tune, bar by bar.
A_BARS = [
    "E5/.5 G5/.5 C6/1 B5/.5 A5/.5 G5/1",
    "A5/1 E5/.5 A5/.5 C6/1.5 B5/.5",
    "A5/.5 G5/.5 F5/1 A5/.5 C6/.5 A5/1",
    "G5/1.5 F5/.5 E5/.5 D5/.5 B4/1",
    "E5/.5 G5/.5 C6/1 D6/.5 C6/.5 G5/1",
    "A5/.5 B5/.5 C6/1 E6/1 C6/1",
    "F5/.5 A5/.5 D6/1 B5/.5 A5/.5 G5/.5 F5/.5",
]
A_END = "E5/1 G5/.5 E5/.5 C5/1.5 r/.5"
A2_END = "E5/.5 D5/.5 C5/2 r/1"
A3_END = "E5/.5 G5/.5 C6/1 B5/.5 G5/.5 F5/.5 D5/.5"
B_BARS = [
    "C6/1.5 A5/.5 F5/1 A5/1",
    "B5/1.5 G5/.5 D5/1 G5/1",
    "G5/.5 A5/.5 B5/1 E6/1 B5/1",
    "C6/1 B5/.5 A5/.5 E5/2",
    "F5/.5 E5/.5 F5/.5 A5/.5 D6/1 C6/1",
    "B5/.5 A5/.5 G5/.5 A5/.5 B5/1 D6/1",
    "C6/.5 G5/.5 E5/.5 G5/.5 C6/1 E6/1",
    "D6/1 B5/.5 G5/.5 F5/1 D5/1",
]
MELODY = (A_BARS + [A_END] + A_BARS + [A2_END] + B_BARS + A_BARS + [A3_END])

# Chords: (root, quality) per half bar.
A_CH = ["C", "C", "Am", "Am", "F", "F", "G", "G", "C", "C", "Am", "Am",
        "Dm", "G", "C", "C"]
A3_CH = A_CH[:-2] + ["C", "G7"]
B_CH = ["F", "F", "G", "G", "Em", "Em", "Am", "Am", "Dm", "Dm", "G", "G",
        "C", "C", "G7", "G7"]
CHORDS = A_CH + A_CH + B_CH + A3_CH
BARS = len(MELODY)
END = BARS * BAR

QUALITY = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10)}


def chord_tones(name):
    root = NOTE[name[0]]
    return root, QUALITY[name[1:]]


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


class Track:
    def __init__(self, name, channel=None, program=None, volume=100,
                 pan=64, reverb=40):
        self.events = []   # (tick, order, bytes)
        self.meta(0, 0x03, name.encode("ascii"))
        self.ch = channel
        if channel is not None:
            if program is not None:
                self.add(0, 1, bytes([0xC0 | channel, program]))
            self.add(0, 1, bytes([0xB0 | channel, 7, volume]))
            self.add(0, 1, bytes([0xB0 | channel, 10, pan]))
            self.add(0, 1, bytes([0xB0 | channel, 91, reverb]))

    def add(self, tick, order, data):
        self.events.append((tick, order, len(self.events), data))

    def meta(self, tick, kind, data):
        self.add(tick, 0, bytes([0xFF, kind]) + vlq(len(data)) + data)

    def note(self, tick, key, length, vel):
        assert 0 < length and tick + length <= END, "note past the loop end"
        # At one tick, note-offs (order 2) go before note-ons (order 3).
        self.add(tick, 3, bytes([0x90 | self.ch, key, vel]))
        self.add(tick + length, 2, bytes([0x80 | self.ch, key, 0]))

    def chunk(self):
        body = bytearray()
        now = 0
        for tick, _, _, data in sorted(self.events):
            body += vlq(tick - now) + data
            now = tick
        body += vlq(END - now) + b"\xFF\x2F\x00"
        return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def conductor():
    t = Track("Lunko")
    t.meta(0, 0x51, struct.pack(">I", round(60_000_000 / BPM))[1:])
    t.meta(0, 0x58, bytes([4, 2, 24, 8]))   # 4/4
    t.meta(0, 0x59, bytes([0, 0]))          # C major
    return t


def melody_track():
    t = Track("Flute", channel=0, program=73, volume=100, pan=60, reverb=50)
    tick = 0
    for bar, text in enumerate(MELODY):
        start = bar * BAR
        pos = 0.0
        for key, beats in phrase(text):
            length = round(beats * TPB)
            if key is not None:
                # strong beats a little louder; short notes detached
                vel = 96 if pos in (0.0, 2.0) else 86
                t.note(start + round(pos * TPB), key,
                       max(60, length - 40), vel)
            pos += beats
        assert abs(pos - 4) < 1e-9, f"melody bar {bar + 1} has {pos} beats"
        tick = start + BAR
    return t


def bells_track():
    """Glockenspiel: quiet held chord tones in B, doubling the tune in A''."""
    t = Track("Bells", channel=1, program=9, volume=110, pan=80, reverb=60)
    for bar in range(16, 24):
        for half in range(2):
            root, q = chord_tones(CHORDS[2 * bar + half])
            key = 84 + root + q[1]
            while key > 91:
                key -= 12
            t.note(bar * BAR + half * 2 * TPB, key, 2 * TPB - 60, 88)
    for bar in range(24, 32):
        pos = 0.0
        for key, beats in phrase(MELODY[bar]):
            if key is not None:
                t.note(bar * BAR + round(pos * TPB), key + 12,
                       max(60, round(beats * TPB) - 60), 80)
            pos += beats
    return t


def marimba_track():
    """Marimba: chord tones in running eighths."""
    t = Track("Marimba", channel=2, program=12, volume=112, pan=44, reverb=40)
    shape = (0, 1, 2, 1, 3, 1, 2, 1)   # index into the chord's voicing
    for half, name in enumerate(CHORDS):
        root, q = chord_tones(name)
        base = 60 + root
        if base > 64:
            base -= 12
        voicing = [base + q[0], base + q[1], base + q[2], base + 12]
        if len(q) > 3:
            voicing[3] = base + q[3]
        for k in range(4):
            idx = shape[(half % 2) * 4 + k]
            vel = 84 if k == 0 else 72
            t.note(half * 2 * TPB + k * TPB // 2, voicing[idx],
                   TPB // 2 - 30, vel)
    return t


def bass_track():
    t = Track("Bass", channel=3, program=32, volume=100, pan=64, reverb=20)
    for bar in range(BARS):
        first, second = CHORDS[2 * bar], CHORDS[2 * bar + 1]
        r1 = 36 + chord_tones(first)[0]
        r2 = 36 + chord_tones(second)[0]
        start = bar * BAR
        if first == second:
            t.note(start, r1, TPB * 3 // 2 - 40, 92)
            t.note(start + TPB * 3 // 2, r1, TPB // 2 - 40, 80)
            t.note(start + 2 * TPB, r1 + 7, TPB - 40, 86)
            t.note(start + 3 * TPB, r1 + 12, TPB - 40, 80)
        else:
            t.note(start, r1, TPB - 40, 92)
            t.note(start + TPB, r1 + 7, TPB - 40, 82)
            t.note(start + 2 * TPB, r2, TPB - 40, 90)
            t.note(start + 3 * TPB, r2 + 7, TPB - 40, 82)
    return t


def drum_track():
    t = Track("Drums", channel=9, volume=85, reverb=30)
    kick, stick, hat, open_hat, tamb = 36, 37, 42, 46, 54
    for bar in range(BARS):
        start = bar * BAR
        section_end = bar % 8 == 7
        for eighth in range(8):
            tick = start + eighth * TPB // 2
            if eighth in (0, 4):
                t.note(tick, kick, 60, 84)
            if eighth in (2, 6):
                t.note(tick, stick, 60, 70)
                if 16 <= bar < 24:
                    t.note(tick, tamb, 60, 50)
            if section_end and eighth == 7:
                t.note(tick, open_hat, 120, 56)
            else:
                t.note(tick, hat, 60, 60 if eighth % 2 == 0 else 44)
    return t


def main():
    tracks = [conductor(), melody_track(), bells_track(), marimba_track(),
              bass_track(), drum_track()]
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TPB)
    with open(sys.argv[1], "wb") as f:
        f.write(header + b"".join(t.chunk() for t in tracks))


if __name__ == "__main__":
    main()
