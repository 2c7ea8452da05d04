#!/usr/bin/env python3
"""Shows that check_audio.py rejects the faults it is meant to catch.

Each case copies the committed clips and tune into a scratch folder, spoils
one thing and expects the checker to fail with a message naming it.
Run: python3 assets/audio/test_check_audio.py
"""
import io
import os
import shutil
import struct
import sys
import tempfile
import unittest
from contextlib import redirect_stderr, redirect_stdout

ASSETS = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
sys.path.insert(0, ASSETS)
import check_audio  # noqa: E402


def wav(samples, rate=22050, channels=1, bits=16, tag=1):
    data = struct.pack(f"<{len(samples)}h", *samples)
    align = channels * bits // 8
    fmt = struct.pack("<HHIIHH", tag, channels, rate, rate * align, align,
                      bits)
    body = (b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt +
            b"data" + struct.pack("<I", len(data)) + data)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def tone(count, amp=20000):
    """A click-free test signal: a sine burst under a triangle envelope."""
    import math
    out = []
    for i in range(count):
        env = 1 - abs(2 * i / (count - 1) - 1)
        out.append(int(amp * env * math.sin(i * 0.3)))
    return out


def track(events):
    return b"MTrk" + struct.pack(">I", len(events)) + events


def midi(tracks, fmt=1, division=480, ntracks=None):
    n = len(tracks) if ntracks is None else ntracks
    return (b"MThd" + struct.pack(">IHHH", 6, fmt, n, division) +
            b"".join(tracks))


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


TEMPO_120 = b"\x00\xFF\x51\x03\x07\xA1\x20"
EOT = b"\xFF\x2F\x00"


def note_track(end_delta, off=True):
    # note on at 0, note off after 480 ticks, End of Track end_delta later
    ev = b"\x00\x90\x3C\x60" + (b"\x83\x60\x80\x3C\x00" if off else b"")
    return track(ev + end_delta + EOT)


class CheckerCase(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        shutil.copytree(os.path.join(ASSETS, "res"),
                        os.path.join(self.dir, "res"))
        shutil.copy(os.path.join(ASSETS, "Lunko.mid"), self.dir)

    def tearDown(self):
        shutil.rmtree(self.dir)

    def run_checker(self):
        out, err = io.StringIO(), io.StringIO()
        with redirect_stdout(out), redirect_stderr(err):
            rc = check_audio.main(["check_audio.py", self.dir])
        return rc, err.getvalue()

    def put(self, name, data):
        with open(os.path.join(self.dir, name), "wb") as f:
            f.write(data)

    def test_committed_files_pass(self):
        rc, err = self.run_checker()
        self.assertEqual(rc, 0, err)

    def test_spoilt_clips_fail(self):
        n = 10143   # clip 16 is 0.46 s
        cases = [
            ("missing", None, "missing"),
            ("stereo", wav(tone(2 * n), channels=2), "2 channels"),
            ("44.1 kHz", wav(tone(n), rate=44100), "44100 Hz"),
            ("float tag", wav(tone(n), tag=3), "format tag 3"),
            ("too short", wav(tone(n - 300)), "want 0.46 s"),
            ("too long", wav(tone(n + 300)), "want 0.46 s"),
            ("too quiet", wav(tone(n, amp=3000)), "below"),
            ("clipped", wav([0] + [32767] * (n - 2) + [0]), "clipped"),
            ("click at end", wav(tone(n - 1) + [9000]), "last sample"),
            ("click at start", wav([-9000] + tone(n - 1)), "first sample"),
            ("not RIFF", b"RIFX" + bytes(40), "not a RIFF WAVE"),
            ("cut off", wav(tone(n))[:-4000], "exceeds the file"),
        ]
        for label, data, message in cases:
            with self.subTest(label):
                path = os.path.join(self.dir, "res", "Z116.wav")
                os.remove(path)
                if data is not None:
                    self.put(os.path.join("res", "Z116.wav"), data)
                rc, err = self.run_checker()
                self.assertEqual(rc, 1)
                self.assertIn("Z116.wav", err)
                self.assertIn(message, err)
                shutil.copy(os.path.join(ASSETS, "res", "Z116.wav"), path)

    def test_spoilt_music_fails(self):
        # 120 beats a minute at 480 ticks a beat: 40 s is 38400 ticks
        good_end = vlq(38400 - 480)   # after the note off at 480
        conductor = track(TEMPO_120 + vlq(38400) + EOT)
        cases = [
            ("good", [conductor, note_track(good_end)], {}, None),
            ("uneven ends", [conductor, note_track(b"\x00")], {},
             "different ticks"),
            ("no End of Track",
             [conductor, track(b"\x00\x90\x3C\x60\x83\x60\x80\x3C\x00")],
             {}, "no End of Track"),
            ("hanging note", [conductor, note_track(vlq(38400 - 480),
                                                    off=False)],
             {}, "still sounding"),
            ("format 0", [conductor, note_track(good_end)], {"fmt": 0},
             "format 0"),
            ("track count", [conductor, note_track(good_end)],
             {"ntracks": 3}, "found 2"),
            ("too short", [track(TEMPO_120 + b"\x00" + EOT)], {},
             "lasts 0.0 s"),
            ("too long", [track(b"\x00\xFF\x51\x03\x1E\x84\x80" +
                                vlq(38400) + EOT)], {}, "lasts 160.0 s"),
            ("data after end", [track(TEMPO_120 + vlq(38400) + EOT +
                                      b"\x00\x90")], {}, "after End of Track"),
            ("running status without status",
             [track(b"\x00\x3C\x60" + vlq(38400) + EOT)], {},
             "without a status"),
            ("chunk past end", [conductor[:-3]], {}, "runs past"),
        ]
        for label, tracks, opts, message in cases:
            with self.subTest(label):
                self.put("Lunko.mid", midi(tracks, **opts))
                rc, err = self.run_checker()
                if message is None:
                    self.assertEqual(rc, 0, err)
                else:
                    self.assertEqual(rc, 1)
                    self.assertIn("Lunko.mid", err)
                    self.assertIn(message, err)

    def test_tempo_map_changes_mid_piece(self):
        # 480 ticks at 120 bpm (0.5 s), then 60 bpm for 16320 ticks (34 s)
        ev = (TEMPO_120 + vlq(480) + b"\xFF\x51\x03\x0F\x42\x40" +
              vlq(16320) + EOT)
        self.assertAlmostEqual(
            check_audio.midi_seconds(16800, [(0, 500000), (480, 1000000)],
                                     480), 34.5)
        self.put("Lunko.mid", midi([track(ev)]))
        rc, err = self.run_checker()
        self.assertEqual(rc, 0, err)
        # at 120 bpm all through, the same ticks last only 17.5 s
        self.put("Lunko.mid", midi([track(TEMPO_120 + vlq(16800) + EOT)]))
        rc, err = self.run_checker()
        self.assertIn("lasts 17.5 s", err)

if __name__ == "__main__":
    unittest.main()
