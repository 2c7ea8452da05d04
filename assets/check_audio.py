#!/usr/bin/env python3
"""Checks the game's voice clips and music file.

Usage: python3 check_audio.py ASSETS_DIR

ASSETS_DIR holds res/Z100.wav .. res/Z121.wav and Lunko.mid.  Every clip
must be PCM, mono, 22050 Hz, 16-bit, within 10 ms of its length in the
table below, loud enough without clipping, and start and end near zero
(no click).  The music must be a well-formed standard MIDI file, format 1,
whose tracks all end at the same tick, lasting 30 to 90 seconds.
Exits 1 with one line per failure.  Standard library only.
"""
import math
import os
import struct
import sys

RATE = 22050
# Clip number -> length in seconds.
CLIP_LENGTHS = {
    0: 0.26, 1: 0.86, 2: 0.53, 3: 0.59, 4: 0.51, 5: 0.67, 6: 0.43,
    7: 0.48, 8: 0.56, 9: 0.61, 10: 0.50, 11: 0.86, 12: 0.86, 13: 0.86,
    14: 0.68, 15: 1.14, 16: 0.46, 17: 0.74, 18: 0.86, 19: 0.86, 20: 0.55,
    21: 0.86,
}
LENGTH_TOLERANCE = 0.010     # seconds
PEAK_FLOOR_DB = -9.0         # quieter than this is too faint
PEAK_CEILING_DB = -0.5       # louder than this is too close to clipping
RMS_RANGE_DB = (-24.0, -10.0)  # keeps the clips at a similar loudness
EDGE_LIMIT = 100             # |first| and |last| sample at most this
MUSIC_RANGE = (30.0, 90.0)   # seconds


def db(value):
    return 20 * math.log10(max(value, 1e-9) / 32768.0)


def read_chunks(data, start, end):
    """Yields (id, body_start, body_end) of the RIFF chunks in data."""
    pos = start
    while pos + 8 <= end:
        cid = data[pos:pos + 4]
        size = struct.unpack_from("<I", data, pos + 4)[0]
        body = pos + 8
        if body + size > end:
            raise ValueError(f"chunk {cid!r} runs past the end of the file")
        yield cid, body, body + size
        pos = body + size + (size & 1)
    if pos != end and pos != end + 1:
        raise ValueError("stray bytes after the last chunk")


def check_clip(path, length):
    """Returns a list of failure messages for one clip."""
    name = os.path.basename(path)
    if not os.path.isfile(path):
        return [f"{name}: missing"]
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 12 or data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        return [f"{name}: not a RIFF WAVE file"]
    riff_end = 8 + struct.unpack_from("<I", data, 4)[0]
    if riff_end > len(data):
        return [f"{name}: RIFF size {riff_end - 8} exceeds the file"]
    fmt = samples = None
    try:
        for cid, b, e in read_chunks(data, 12, riff_end):
            if cid == b"fmt ":
                fmt = data[b:e]
            elif cid == b"data":
                samples = data[b:e]
    except ValueError as err:
        return [f"{name}: {err}"]
    if fmt is None or len(fmt) < 16:
        return [f"{name}: no valid fmt chunk"]
    if samples is None:
        return [f"{name}: no data chunk"]
    tag, channels, rate, byte_rate, align, bits = struct.unpack_from(
        "<HHIIHH", fmt)
    fails = []
    if tag != 1:
        fails.append(f"{name}: format tag {tag}, want 1 (PCM)")
    if channels != 1:
        fails.append(f"{name}: {channels} channels, want 1")
    if rate != RATE:
        fails.append(f"{name}: {rate} Hz, want {RATE}")
    if bits != 16:
        fails.append(f"{name}: {bits} bits a sample, want 16")
    if align != channels * bits // 8 or byte_rate != rate * align:
        fails.append(f"{name}: block align {align} / byte rate {byte_rate} "
                     "do not match the format")
    if fails:
        return fails
    if len(samples) % 2:
        return [f"{name}: data chunk has an odd byte count"]
    count = len(samples) // 2
    if count == 0:
        return [f"{name}: no samples"]
    seconds = count / RATE
    if abs(seconds - length) > LENGTH_TOLERANCE:
        fails.append(f"{name}: {seconds:.4f} s ({count} samples), "
                     f"want {length:.2f} s "
                     f"+- {LENGTH_TOLERANCE * 1000:.0f} ms")
    pcm = struct.unpack(f"<{count}h", samples)
    peak = max(abs(s) for s in pcm)
    rms = math.sqrt(sum(s * s for s in pcm) / count)
    clipped = sum(1 for s in pcm if s >= 32767 or s <= -32768)
    if clipped:
        fails.append(f"{name}: {clipped} clipped samples")
    if db(peak) < PEAK_FLOOR_DB:
        fails.append(f"{name}: peak {db(peak):.1f} dBFS is below "
                     f"{PEAK_FLOOR_DB} dBFS")
    elif db(peak) > PEAK_CEILING_DB:
        fails.append(f"{name}: peak {db(peak):.1f} dBFS is above "
                     f"{PEAK_CEILING_DB} dBFS")
    if not RMS_RANGE_DB[0] <= db(rms) <= RMS_RANGE_DB[1]:
        fails.append(f"{name}: RMS {db(rms):.1f} dBFS is outside "
                     f"{RMS_RANGE_DB[0]}..{RMS_RANGE_DB[1]} dBFS")
    for where, value in (("first", pcm[0]), ("last", pcm[-1])):
        if abs(value) > EDGE_LIMIT:
            fails.append(f"{name}: {where} sample is {value}, "
                         f"want |s| <= {EDGE_LIMIT} (a click)")
    if not fails:
        print(f"ok   {name}: {seconds:.3f} s, peak {db(peak):.1f} dBFS, "
              f"RMS {db(rms):.1f} dBFS")
    return fails


# Data bytes after the status byte, by the status's high nibble.
CHANNEL_DATA = {0x8: 2, 0x9: 2, 0xA: 2, 0xB: 2, 0xC: 1, 0xD: 1, 0xE: 2}


def read_vlq(data, pos, end):
    value = 0
    for i in range(4):
        if pos >= end:
            raise ValueError("variable-length number runs past the chunk")
        byte = data[pos]
        pos += 1
        value = (value << 7) | (byte & 0x7F)
        if not byte & 0x80:
            return value, pos
    raise ValueError("variable-length number longer than 4 bytes")


def parse_track(data, pos, end):
    """Returns (end tick, [(tick, tempo)], hanging notes) of one MTrk body."""
    tick = 0
    status = None
    tempos = []
    sounding = {}
    while pos < end:
        delta, pos = read_vlq(data, pos, end)
        tick += delta
        if pos >= end:
            raise ValueError(f"event at tick {tick} is cut off")
        byte = data[pos]
        if byte == 0xFF:
            if pos + 2 > end:
                raise ValueError(f"meta event at tick {tick} is cut off")
            kind = data[pos + 1]
            size, pos = read_vlq(data, pos + 2, end)
            if pos + size > end:
                raise ValueError(f"meta event at tick {tick} runs past "
                                 "the chunk")
            body = data[pos:pos + size]
            pos += size
            status = None
            if kind == 0x51:
                if size != 3:
                    raise ValueError(f"tempo event at tick {tick} has "
                                     f"{size} bytes")
                tempos.append((tick, int.from_bytes(body, "big")))
            elif kind == 0x2F:
                if size != 0:
                    raise ValueError("End of Track event has data")
                if pos != end:
                    raise ValueError(f"{end - pos} bytes after End of Track")
                return tick, tempos, sorted(sounding)
        elif byte in (0xF0, 0xF7):
            size, pos = read_vlq(data, pos + 1, end)
            if pos + size > end:
                raise ValueError(f"sysex at tick {tick} runs past the chunk")
            pos += size
            status = None
        elif byte >= 0xF0:
            raise ValueError(f"status 0x{byte:02X} at tick {tick} is not "
                             "allowed in a file")
        else:
            if byte & 0x80:
                status = byte
                pos += 1
            elif status is None:
                raise ValueError(f"data byte without a status at tick {tick}")
            count = CHANNEL_DATA[status >> 4]
            if pos + count > end:
                raise ValueError(f"event at tick {tick} is cut off")
            args = data[pos:pos + count]
            if any(b & 0x80 for b in args):
                raise ValueError(f"bad data byte at tick {tick}")
            pos += count
            kind, chan = status >> 4, status & 0x0F
            if kind == 0x9 and args[1] > 0:
                sounding[(chan, args[0])] = sounding.get((chan, args[0]),
                                                         0) + 1
            elif kind == 0x8 or (kind == 0x9 and args[1] == 0):
                key = (chan, args[0])
                if sounding.get(key):
                    sounding[key] -= 1
                    if not sounding[key]:
                        del sounding[key]
    raise ValueError("no End of Track event")


def midi_seconds(end_tick, tempos, division):
    """Playing time of end_tick ticks under the merged tempo map."""
    seconds = 0.0
    last_tick, tempo = 0, 500000   # 120 beats a minute until told otherwise
    for tick, value in sorted(tempos):
        if tick >= end_tick:
            break
        seconds += (tick - last_tick) * tempo / division / 1e6
        last_tick, tempo = tick, value
    return seconds + (end_tick - last_tick) * tempo / division / 1e6


def check_midi(path):
    name = os.path.basename(path)
    if not os.path.isfile(path):
        return [f"{name}: missing"]
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 14 or data[:4] != b"MThd":
        return [f"{name}: no MThd header"]
    size = struct.unpack_from(">I", data, 4)[0]
    if size < 6 or 8 + size > len(data):
        return [f"{name}: MThd length {size} is wrong"]
    fmt, ntracks, division = struct.unpack_from(">HHH", data, 8)
    fails = []
    if fmt != 1:
        fails.append(f"{name}: format {fmt}, want 1")
    if division & 0x8000:
        return fails + [f"{name}: SMPTE time division is not supported"]
    if division != 480:
        fails.append(f"{name}: {division} ticks a beat, want 480")
    pos = 8 + size
    ends, tempos, found = [], [], 0
    while pos < len(data):
        if pos + 8 > len(data):
            fails.append(f"{name}: {len(data) - pos} stray bytes at the end")
            break
        cid = data[pos:pos + 4]
        csize = struct.unpack_from(">I", data, pos + 4)[0]
        body = pos + 8
        if body + csize > len(data):
            fails.append(f"{name}: chunk {cid!r} at byte {pos} runs past "
                         "the end of the file")
            break
        if cid == b"MTrk":
            found += 1
            try:
                end_tick, track_tempos, hanging = parse_track(
                    data, body, body + csize)
                ends.append(end_tick)
                tempos += track_tempos
                if hanging:
                    fails.append(f"{name}: track {found} ends with "
                                 f"{len(hanging)} notes still sounding")
            except ValueError as err:
                fails.append(f"{name}: track {found}: {err}")
        pos = body + csize
    if found != ntracks:
        fails.append(f"{name}: header says {ntracks} tracks, found {found}")
    if fails:
        return fails
    if not ends:
        return [f"{name}: no tracks"]
    if len(set(ends)) != 1:
        return [f"{name}: tracks end at different ticks {ends} "
                "(the loop would not be clean)"]
    seconds = midi_seconds(ends[0], tempos, division)
    if not MUSIC_RANGE[0] <= seconds <= MUSIC_RANGE[1]:
        return [f"{name}: lasts {seconds:.1f} s, want "
                f"{MUSIC_RANGE[0]:.0f}..{MUSIC_RANGE[1]:.0f} s"]
    print(f"ok   {name}: format {fmt}, {found} tracks, {ends[0]} ticks, "
          f"{seconds:.1f} s")
    return []


def main(argv):
    if len(argv) != 2:
        print("usage: check_audio.py ASSETS_DIR", file=sys.stderr)
        return 2
    root = argv[1]
    fails = []
    for index, length in sorted(CLIP_LENGTHS.items()):
        fails += check_clip(os.path.join(root, "res", f"Z{100 + index}.wav"),
                            length)
    fails += check_midi(os.path.join(root, "Lunko.mid"))
    for line in fails:
        print(f"FAIL {line}", file=sys.stderr)
    if fails:
        print(f"{len(fails)} problem(s) found", file=sys.stderr)
        return 1
    print("all audio files are fine")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
