"""Minimal Windows bitmap writer: 4-bit and 1-bit, 40-byte info header,
bottom-up rows, no compression.  PIL only writes 8-bit palette files."""
import struct

import numpy as np


def _write(path, idx, palette, bpp):
    h, w = idx.shape
    ncol = 1 << bpp
    assert len(palette) == ncol, "palette must have %d entries" % ncol
    assert int(idx.max()) < ncol and int(idx.min()) >= 0
    row_bits = w * bpp
    stride = ((row_bits + 31) // 32) * 4
    rows = []
    for y in range(h - 1, -1, -1):          # bottom-up
        r = idx[y].astype(np.uint8)
        if bpp == 4:
            if w % 2:
                r = np.append(r, 0)
            packed = (r[0::2] << 4) | r[1::2]    # high nibble first
        else:
            packed = np.packbits(r.astype(bool))
        b = packed.astype(np.uint8).tobytes()
        rows.append(b + b"\0" * (stride - len(b)))
    pixels = b"".join(rows)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    off = 14 + 40 + len(table)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bpp, 0, len(pixels),
                       2835, 2835, ncol, ncol)
    head = struct.pack("<2sIHHI", b"BM", off + len(pixels), 0, 0, off)
    with open(path, "wb") as f:
        f.write(head + info + table + pixels)


def write_bmp4(path, idx, palette):
    """idx: 2-D array of palette indices 0..15; palette: 16 (r, g, b)."""
    _write(path, np.asarray(idx), list(palette), 4)


def write_bmp1(path, bits):
    """bits: 2-D array, 1 = white, 0 = black; table is [black, white]."""
    _write(path, np.asarray(bits), [(0, 0, 0), (255, 255, 255)], 1)
