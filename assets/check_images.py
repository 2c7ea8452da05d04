#!/usr/bin/env python3
"""Checks the game's picture resources.

    python3 assets/check_images.py assets/res        check a resource folder
    python3 assets/check_images.py --self-test DIR   also show that damaged
                                                     copies are rejected

Standard library only.  Prints one line per failure and exits non-zero if
anything is wrong.
"""
import os
import shutil
import struct
import sys
import tempfile

WHITE = (255, 255, 255)
# The spark dot at (1, 14) of BUHIN2, 7 x 3, is one solid pink-red; the burst
# dots are copied from a uniformly red square of BUHIN at (148, 14).
SPARK = (255, 23, 89)
GOLD = (250, 208, 66)     # a colour the sparks and bursts must not take

# name: (width, height, bits per pixel, columns, rows, is a sprite sheet)
BMPS = {
    "BASE.bmp": (788, 567, 4, 1, 1, False),
    "BUHIN.bmp": (160, 67, 4, 1, 1, False),
    "BUHIN2.bmp": (84, 51, 4, 1, 1, False),
    "JIKI0.bmp": (100, 25, 4, 4, 1, True),
    "YP.bmp": (284, 71, 1, 4, 1, True),
}
for _c in (1, 2, 3):
    BMPS["JIKI%d.bmp" % _c] = (412, 280, 4, 4, 2, True)
    BMPS["JIKI1%d.bmp" % _c] = (436, 436, 4, 4, 4, True)
    BMPS["JIKI2%d.bmp" % _c] = (508, 508, 4, 4, 4, True)
    BMPS["JIKI3%d.bmp" % _c] = (436, 436, 4, 4, 4, True)

JPGS = {
    "A1.jpg": (1538, 686), "A2.jpg": (1059, 571),
    "PENIS.jpg": (91, 112), "PENIA.jpg": (400, 224),
}

# every rectangle of the parts sheet that the game reads: (x, y, w, h, what)
BUHIN_RECTS = [(0, 0, 150, 3, "cells gauge strip"), (0, 3, 124, 2, "gauge A strip"),
               (0, 5, 160, 6, "gauge B strip"), (148, 14, 3, 3, "burst dot"),
               (79, 12, 33, 7, "next mark dim"), (112, 12, 33, 7, "next mark lit"),
               (149, 20, 6, 7, "small blank"), (0, 56, 43, 11, "label fresh"),
               (44, 56, 43, 11, "label used")]
BUHIN_RECTS += [(26 * k, 11, 26, 11, "next button %d" % k) for k in range(3)]
BUHIN_RECTS += [(26 * k, 23, 26, 11, "prev button %d" % k) for k in range(3)]
BUHIN_RECTS += [(79 + 7 * d, 20, 6, 7, "small digit %d" % d) for d in range(10)]
BUHIN_RECTS += [(2 + 15 * d, 37, 12, 16, "stage digit %d" % d) for d in range(10)]

# a white area enclosed by a sprite and smaller than this is a hole in the
# art (a highlight that came out pure white), not a gap between limbs
HOLE_LIMIT = 12


class Bmp:
    def __init__(self, data):
        if len(data) < 54 or data[:2] != b"BM":
            raise ValueError("not a BM bitmap file")
        fsize, _, _, self.offset = struct.unpack_from("<IHHI", data, 2)
        (self.hsize, self.w, self.h, self.planes, self.bpp, self.comp, _, _, _,
         self.used, _) = struct.unpack_from("<IiiHHIIiiII", data, 14)
        self.fsize_ok = fsize == len(data)
        self.data = data
        n = self.used or (1 << self.bpp if self.bpp <= 8 else 0)
        self.ncolours = n
        self.palette = [tuple(data[54 + 4 * i:54 + 4 * i + 3][::-1]) for i in range(n)]

    def indices(self):
        """Rows top-down of palette indices."""
        w, h, bpp = self.w, abs(self.h), self.bpp
        stride = ((w * bpp + 31) // 32) * 4
        rows = []
        for y in range(h):
            src = y if self.h < 0 else h - 1 - y
            off = self.offset + src * stride
            raw = self.data[off:off + stride]
            if bpp == 4:
                row = []
                for b in raw[:(w + 1) // 2]:
                    row.append(b >> 4)
                    row.append(b & 15)
                rows.append(row[:w])
            else:
                row = []
                for b in raw[:(w + 7) // 8]:
                    row.extend((b >> (7 - k)) & 1 for k in range(8))
                rows.append(row[:w])
        return rows


def rect(px, x, y, w, h):
    return tuple(tuple(px[j][x:x + w]) for j in range(y, y + h))


def check_bmp(name, data, errors):
    w, h, bpp, cols, rows, sprite = BMPS[name]

    def fail(msg):
        errors.append("%s: %s" % (name, msg))

    try:
        b = Bmp(data)
    except (ValueError, struct.error) as e:
        fail(str(e))
        return None
    if b.hsize != 40:
        fail("information header is %d bytes, not 40" % b.hsize)
        return None
    if not b.fsize_ok:
        fail("file size field does not match the file")
    if (b.w, b.h) != (w, h):
        fail("size %dx%d, expected %dx%d (bottom-up)" % (b.w, b.h, w, h))
        return None
    if b.bpp != bpp or b.planes != 1:
        fail("%d bits per pixel, expected %d" % (b.bpp, bpp))
        return None
    if b.comp != 0:
        fail("compressed (method %d)" % b.comp)
        return None
    if b.ncolours != 1 << bpp:
        fail("colour table has %d entries, expected %d" % (b.ncolours, 1 << bpp))
        return None
    if b.offset != 54 + 4 * b.ncolours:
        fail("pixel data offset %d does not follow the colour table" % b.offset)
        return None
    stride = ((w * bpp + 31) // 32) * 4
    if len(data) < b.offset + stride * h:
        fail("pixel data truncated")
        return None
    if w % cols or h % rows:
        fail("does not divide into %dx%d frames" % (cols, rows))
    px = b.indices()
    pal = b.palette
    used = {i for row in px for i in row}
    if bpp == 1:
        if pal != [(0, 0, 0), WHITE]:
            fail("colour table is %s, expected [black, white]" % pal)
    elif sprite:
        whites = [i for i, c in enumerate(pal) if c == WHITE]
        if len(whites) != 1:
            fail("palette holds pure white %d times, expected once" % len(whites))
    else:
        if any(pal[i] == WHITE for i in used):
            fail("pure white pixels in a sheet that has no transparency")
    if sprite:
        check_frames(name, px, pal, w // cols, h // rows, cols, rows, fail)
    return px, pal


def check_frames(name, px, pal, fw, fh, cols, rows, fail):
    white = {i for i, c in enumerate(pal) if c == WHITE}
    for j in range(rows):
        for i in range(cols):
            fr = [row[i * fw:(i + 1) * fw] for row in px[j * fh:(j + 1) * fh]]
            bg = [[p in white for p in row] for row in fr]
            nbg = sum(map(sum, bg))
            if nbg == 0 or nbg == fw * fh:
                fail("frame (%d, %d) is not a sprite on a background" % (i, j))
                continue
            if not (all(bg[0]) and all(bg[-1]) and all(r[0] for r in bg)
                    and all(r[-1] for r in bg)):
                fail("frame (%d, %d): the sprite touches the frame's edge (cut off)" % (i, j))
            holes = enclosed_white(bg, fw, fh)
            small = [n for n in holes if n < HOLE_LIMIT]
            if small:
                fail("frame (%d, %d): %d pure-white hole(s) inside the sprite (%s px)"
                     % (i, j, len(small), ",".join(map(str, small))))


def enclosed_white(bg, w, h):
    """Sizes of the white areas that do not reach the frame's border."""
    seen = [[False] * w for _ in range(h)]
    sizes = []
    for sy in range(h):
        for sx in range(w):
            if not bg[sy][sx] or seen[sy][sx]:
                continue
            stack, n, border = [(sx, sy)], 0, False
            seen[sy][sx] = True
            while stack:
                x, y = stack.pop()
                n += 1
                if x in (0, w - 1) or y in (0, h - 1):
                    border = True
                for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                    if 0 <= nx < w and 0 <= ny < h and bg[ny][nx] and not seen[ny][nx]:
                        seen[ny][nx] = True
                        stack.append((nx, ny))
            if not border:
                sizes.append(n)
    return sizes


def colours(px, pal, x, y, w, h):
    return {pal[px[j][i]] for j in range(y, y + h) for i in range(x, x + w)}


def all_different(items, what, fail):
    for a in range(len(items)):
        for b in range(a + 1, len(items)):
            if items[a][1] == items[b][1]:
                fail("%s %s and %s look the same" % (what, items[a][0], items[b][0]))


def periodic(px, x0, x1, y, h, period):
    """True when columns x0..x1-1 repeat with the given period."""
    for x in range(x0, x1 - period):
        for j in range(y, y + h):
            if px[j][x] != px[j][x + period]:
                return False
    return True


def check_buhin(px, pal, errors):
    def fail(msg):
        errors.append("BUHIN.bmp: " + msg)

    for a in range(len(BUHIN_RECTS)):
        for b in range(a + 1, len(BUHIN_RECTS)):
            ax, ay, aw, ah, an = BUHIN_RECTS[a]
            bx, by, bw, bh, bn = BUHIN_RECTS[b]
            inside = an.startswith("burst") and bn.startswith("gauge")
            if (ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah
                    and not inside):
                fail("%s overlaps %s" % (an, bn))
    # read 1, 2 or 3 px wide from one corner: one colour throughout
    dot = colours(px, pal, 148, 14, 3, 3)
    red = len(dot) == 1 and all(r >= 180 and g <= 90 and b <= 120 for (r, g, b) in dot)
    if not red:
        fail("burst dot at (148, 14) 3x3 is not one red colour: %s" % sorted(dot))
    small = [(str(d), rect(px, 79 + 7 * d, 20, 6, 7)) for d in range(10)]
    all_different(small, "small digits", fail)
    blank = rect(px, 149, 20, 6, 7)
    for d, r in small:
        if r == blank:
            fail("small digit %s looks like the blank" % d)
    if len(colours(px, pal, 149, 20, 6, 7)) != 1:
        fail("small blank is not a plain cell")
    stage = [(str(d), rect(px, 2 + 15 * d, 37, 12, 16)) for d in range(10)]
    all_different(stage, "stage digits", fail)
    for y, kind in ((11, "next"), (23, "prev")):
        looks = [(str(k), rect(px, 26 * k, y, 26, 11)) for k in range(3)]
        all_different(looks, kind + " button looks", fail)
    if rect(px, 26, 11, 26, 11) == rect(px, 26, 23, 26, 11):
        fail("next and prev buttons look the same")
    if rect(px, 0, 56, 43, 11) == rect(px, 44, 56, 43, 11):
        fail("fresh and used labels look the same")
    if rect(px, 79, 12, 33, 7) == rect(px, 112, 12, 33, 7):
        fail("next mark dim and lit look the same")
    # each gauge: the halves differ and each half repeats with the step the
    # gauge moves by, so the visible window never shows a shifted pattern
    for (y, h, half, step, what) in ((0, 3, 75, 5, "cells gauge"), (3, 2, 62, 1, "gauge A"),
                                     (5, 6, 80, 4, "gauge B")):
        if rect(px, 0, y, half, h) == rect(px, half, y, half, h):
            fail("%s strip halves are the same" % what)
        if colours(px, pal, 0, y, half, h) == colours(px, pal, half, y, half, h):
            fail("%s strip halves use the same colours" % what)
        if not (periodic(px, 0, half, y, h, step) and periodic(px, half, 2 * half, y, h, step)):
            fail("%s strip does not repeat every %d px" % (what, step))


def check_buhin2(px, pal, errors):
    def fail(msg):
        errors.append("BUHIN2.bmp: " + msg)

    spark = colours(px, pal, 1, 14, 7, 3)
    if spark != {SPARK}:
        fail("spark dot at (1, 14) 7x3 is not solid %s: %s" % (SPARK, sorted(spark)))
    for c in (1, 2, 3):
        y = 3 * (c - 1)
        full, empty = colours(px, pal, 0, y, 42, 3), colours(px, pal, 42, y, 42, 3)
        if len(full) != 1 or len(empty) != 1 or full == empty:
            fail("heart bar %d is not one colour then another: %s %s" % (c, full, empty))
        band = 14 * c - 5
        frames = [(str(f), rect(px, 13 * f, band, 13, 14)) for f in range(3)]
        all_different(frames, "ready marks of character %d:" % c, fail)
        for f in range(3):
            if SPARK not in colours(px, pal, 13 * f, band, 13, 14):
                fail("ready mark %d of character %d holds no heart red" % (f, c))


# the heart bar of character c: 42 x 3 at (691, 46c + 139), framed 44 x 5
def check_base(px, pal, buhin2, errors):
    def fail(msg):
        errors.append("BASE.bmp: " + msg)

    px2, pal2 = buhin2
    for c in (1, 2, 3):
        y = 46 * c + 139
        ring = ({pal[px[y - 1][x]] for x in range(690, 734)} | {pal[px[y + 3][x]] for x in range(690, 734)}
                | {pal[px[yy][690]] for yy in range(y - 1, y + 4)} | {pal[px[yy][733]] for yy in range(y - 1, y + 4)})
        bar = colours(px2, pal2, 0, 3 * (c - 1), 84, 3)
        if ring & bar:
            fail("the frame of heart bar %d shares a colour with the bar %s: %s"
                 % (c, sorted(bar), sorted(ring)))


def check_jpeg(name, data, errors):
    def fail(msg):
        errors.append("%s: %s" % (name, msg))

    if data[:2] != b"\xff\xd8":
        fail("not a JPEG file (no SOI)")
        return
    i = 2
    while i + 4 <= len(data):
        if data[i] != 0xFF:
            fail("marker expected at byte %d" % i)
            return
        m = data[i + 1]
        if m == 0xFF:
            i += 1
            continue
        if m in (0xD8, 0x01) or 0xD0 <= m <= 0xD7:
            i += 2
            continue
        ln = struct.unpack_from(">H", data, i + 2)[0]
        if 0xC0 <= m <= 0xCF and m not in (0xC4, 0xC8, 0xCC):
            if m != 0xC0:
                fail("frame type SOF%d, expected baseline SOF0" % (m - 0xC0))
                return
            prec, h, w, nc = struct.unpack_from(">BHHB", data, i + 4)
            if (w, h) != JPGS[name]:
                fail("size %dx%d, expected %dx%d" % ((w, h) + JPGS[name]))
            if nc != 3:
                fail("%d colour component(s), expected 3" % nc)
            if prec != 8:
                fail("%d-bit samples, expected 8" % prec)
            return
        if m == 0xDA:
            break
        i += 2 + ln
    fail("no frame header found")


def check_dir(d):
    errors = []
    sheets = {}
    for name in sorted(BMPS):
        p = os.path.join(d, name)
        if not os.path.isfile(p):
            errors.append("%s: missing" % name)
            continue
        with open(p, "rb") as f:
            r = check_bmp(name, f.read(), errors)
        if r:
            sheets[name] = r
    for name in sorted(JPGS):
        p = os.path.join(d, name)
        if not os.path.isfile(p):
            errors.append("%s: missing" % name)
            continue
        with open(p, "rb") as f:
            check_jpeg(name, f.read(), errors)
    if "BUHIN.bmp" in sheets:
        check_buhin(*sheets["BUHIN.bmp"], errors)
    if "BUHIN2.bmp" in sheets:
        check_buhin2(*sheets["BUHIN2.bmp"], errors)
        if "BASE.bmp" in sheets:
            check_base(*sheets["BASE.bmp"], sheets["BUHIN2.bmp"], errors)
    return errors


# ---------------------------------------------------------------- self test
def _patch(path, fn):
    with open(path, "rb") as f:
        data = bytearray(f.read())
    fn(data)
    with open(path, "wb") as f:
        f.write(data)


def _set_pixel4(data, x, y, index):
    b = Bmp(bytes(data))
    stride = ((b.w * 4 + 31) // 32) * 4
    off = b.offset + (b.h - 1 - y) * stride + x // 2
    if x % 2 == 0:
        data[off] = (data[off] & 0x0F) | (index << 4)
    else:
        data[off] = (data[off] & 0xF0) | index


def _fill4(data, x, y, w, h, index):
    for j in range(y, y + h):
        for i in range(x, x + w):
            _set_pixel4(data, i, j, index)


def _palette_index(data, rgb):
    return Bmp(bytes(data)).palette.index(rgb)


def _white_index(data):
    return Bmp(bytes(data)).palette.index(WHITE)


def self_test(d):
    """Damage copies of good resources one way at a time; each must fail."""
    cases = [
        ("124-byte header", "JIKI1.bmp", lambda b: b.__setitem__(slice(14, 18), struct.pack("<I", 124))),
        ("8 bits per pixel", "BASE.bmp", lambda b: b.__setitem__(slice(28, 30), struct.pack("<H", 8))),
        ("spark dot pixel", "BUHIN2.bmp", lambda b: _set_pixel4(b, 3, 15, (Bmp(bytes(b)).indices()[15][3] + 1) % 16)),
        ("spark dot gold", "BUHIN2.bmp", lambda b: _fill4(b, 1, 14, 7, 3, _palette_index(b, GOLD))),
        ("burst dot pixel", "BUHIN.bmp", lambda b: _set_pixel4(b, 149, 15, 0)),
        ("burst dot gold", "BUHIN.bmp", lambda b: _fill4(b, 146, 12, 8, 7, _palette_index(b, GOLD))),
        ("ready mark no red", "BUHIN2.bmp", lambda b: _fill4(b, 13, 37, 13, 14, _palette_index(b, GOLD))),
        ("heart frame as fill", "BASE.bmp", lambda b: _fill4(b, 690, 46 * 2 + 138, 44, 1, _palette_index(b, (246, 122, 182)))),
        ("hole in a sprite", "JIKI2.bmp", lambda b: _set_pixel4(b, 51 + 103 * 2, 60, _white_index(b))),
        ("swapped 1-bit table", "YP.bmp", lambda b: b.__setitem__(slice(54, 62), bytes([255, 255, 255, 0, 0, 0, 0, 0]))),
        ("progressive JPEG", "A2.jpg", lambda b: b.__setitem__(b.find(b"\xff\xc0") + 1, 0xC2)),
        ("one-component JPEG", "PENIS.jpg", lambda b: b.__setitem__(b.find(b"\xff\xc0") + 9, 1)),
    ]
    ok = True
    base = check_dir(d)
    if base:
        print("self-test needs a good resource folder first")
        return False
    for what, name, fn in cases:
        tmp = tempfile.mkdtemp()
        try:
            for f in os.listdir(d):
                shutil.copy(os.path.join(d, f), tmp)
            _patch(os.path.join(tmp, name), fn)
            errs = check_dir(tmp)
            hit = [e for e in errs if e.startswith(name)]
            print("self-test %-22s %s" % (what + ":", hit[0] if hit else "NOT DETECTED"))
            ok &= bool(hit)
        finally:
            shutil.rmtree(tmp)
    tmp = tempfile.mkdtemp()
    try:
        for f in os.listdir(d):
            if f != "A1.jpg":
                shutil.copy(os.path.join(d, f), tmp)
        errs = check_dir(tmp)
        print("self-test %-22s %s" % ("missing file:", errs[0] if errs else "NOT DETECTED"))
        ok &= any("A1.jpg: missing" in e for e in errs)
    finally:
        shutil.rmtree(tmp)
    return ok


def main(argv):
    args = argv[1:]
    test = False
    if args and args[0] == "--self-test":
        test, args = True, args[1:]
    if len(args) != 1:
        print(__doc__.strip())
        return 2
    d = args[0]
    errors = check_dir(d)
    for e in errors:
        print("FAIL " + e)
    if not errors:
        print("ok: %d bitmaps and %d JPEG pictures in %s" % (len(BMPS), len(JPGS), d))
    if test and not errors:
        if not self_test(d):
            print("FAIL self-test: a damaged copy was accepted")
            return 1
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
