#!/usr/bin/env python3
"""Packs PNG pictures into one Windows icon file (PNG entries, as Windows Vista and later read).

Usage: png_to_ico.py OUT.ico IN.png [IN.png ...]   (standard library only)
"""
import struct
import sys


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise ValueError("not a PNG file")
    return struct.unpack(">II", data[16:24])


def main(out, inputs):
    images = []
    for path in inputs:
        with open(path, "rb") as f:
            data = f.read()
        w, h = png_size(data)
        if w > 256 or h > 256:
            raise ValueError(f"{path}: {w}x{h} is larger than an icon may be")
        images.append((w, h, data))
    images.sort(key=lambda i: i[0])
    offset = 6 + 16 * len(images)
    head = struct.pack("<HHH", 0, 1, len(images))
    table = b""
    for w, h, data in images:
        # 0 stands for 256 in the one-byte sizes.
        table += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(out, "wb") as f:
        f.write(head + table + b"".join(d for _, _, d in images))


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2:])
