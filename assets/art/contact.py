"""Contact sheets: every resource at 1:1 (small ones also enlarged), and
the skin with the whole HUD and a sample world view drawn in place."""
import os

import numpy as np
from PIL import Image, ImageDraw

import outline
from common import CONTACT, RES, font

BG = (52, 50, 64)
KEY = np.array([255, 255, 255])


def load(name):
    return np.asarray(Image.open(os.path.join(RES, name)).convert("RGB"))


def keyed(a, bg=(196, 200, 212), bg2=(172, 176, 190), cell=8):
    """Sprite sheet with its white key shown as a checkerboard."""
    a = a.copy()
    h, w = a.shape[:2]
    yy, xx = np.mgrid[0:h, 0:w]
    chk = ((yy // cell + xx // cell) % 2 == 0)[..., None]
    board = np.where(chk, np.array(bg), np.array(bg2)).astype(np.uint8)
    white = (a == KEY).all(-1)
    a[white] = board[white]
    return a


def enlarge(a, k):
    return np.repeat(np.repeat(a, k, 0), k, 1)


class Sheet:
    def __init__(self, w):
        self.w = w
        self.items = []     # (x, y, array, caption)
        self.x = self.y = 10
        self.row_h = 0

    def add(self, a, caption):
        h, w = a.shape[:2]
        w = max(w, 7 * len(caption))
        if self.x + w > self.w - 10:
            self.x = 10
            self.y += self.row_h + 24
            self.row_h = 0
        self.items.append((self.x, self.y, a, caption))
        self.x += w + 14
        self.row_h = max(self.row_h, h)

    def render(self):
        H = self.y + self.row_h + 30
        im = Image.new("RGB", (self.w, H), BG)
        d = ImageDraw.Draw(im)
        f = font("DejaVuSans.ttf", 11)
        for (x, y, a, cap) in self.items:
            im.paste(Image.fromarray(a), (x, y + 14))
            d.text((x, y), cap, fill=(230, 230, 240), font=f)
        return im


SPRITES = (["JIKI0", "JIKI1", "JIKI2", "JIKI3"]
           + ["JIKI%d%d" % (m, c) for m in (1, 2, 3) for c in (1, 2, 3)] + ["YP"])


def contact_sheet():
    s = Sheet(1580)
    s.add(load("A1.jpg"), "A1.jpg 1538x686 (world)")
    s.add(load("A2.jpg"), "A2.jpg 1059x571 (hidden picture)")
    s.add(load("BASE.bmp"), "BASE.bmp 788x567 (skin)")
    s.add(load("PENIS.jpg"), "PENIS.jpg 91x112")
    s.add(enlarge(load("PENIS.jpg"), 4), "PENIS x4")
    s.add(load("PENIA.jpg"), "PENIA.jpg 400x224")
    s.add(enlarge(load("PENIA.jpg"), 2), "PENIA x2")
    for n in ("BUHIN", "BUHIN2"):
        s.add(load(n + ".bmp"), n + ".bmp 1:1")
        s.add(enlarge(load(n + ".bmp"), 4), n + " x4")
    for n in SPRITES:
        a = load(n + ".bmp")
        s.add(keyed(a), "%s.bmp %dx%d" % (n, a.shape[1], a.shape[0]))
        if n in ("JIKI0", "YP"):
            s.add(enlarge(keyed(a, cell=2), 4), n + " x4")
    for n in ("marovane.png", "marovane-48.png", "marovane-32.png"):
        ic = Image.open(os.path.join(os.path.dirname(CONTACT), "icon", n)).convert("RGBA")
        bg = Image.new("RGBA", ic.size, BG + (255,))
        s.add(np.asarray(Image.alpha_composite(bg, ic).convert("RGB")), "icon " + n)
    return s.render()


# ----------------------------------------------------------------- the HUD
def blit(dst, src, sx, sy, w, h, dx, dy):
    dst[dy:dy + h, dx:dx + w] = src[sy:sy + h, sx:sx + w]


def number(dst, parts, x, y, n):
    for k, ch in enumerate(reversed(str(n))):
        d = int(ch)
        blit(dst, parts, 79 + 7 * d, 20, 6, 7, x - 7 * k, y)


def masked(dst, sheet, fx, fy, fw, fh, cx, cy):
    """Draw one frame centred on (cx, cy), white being transparent."""
    fr = sheet[fy:fy + fh, fx:fx + fw]
    x0, y0 = cx - fw // 2, cy - fh // 2
    H, W = dst.shape[:2]
    for j in range(fh):
        yy = y0 + j
        if not 0 <= yy < H:
            continue
        for_x = slice(max(0, x0), min(W, x0 + fw))
        seg = fr[j, for_x.start - x0:for_x.stop - x0]
        keep = ~(seg == KEY).all(-1)
        row = dst[yy, for_x]
        row[keep] = seg[keep]


def world_sample():
    w = load("A1.jpg").copy()
    reveal = w.copy()
    reveal[115:686, 280:1339] = load("A2.jpg")
    yp = load("YP.bmp")
    shape = (yp == 0).all(-1)
    rng = np.random.default_rng(3)
    # a trail of stamps, as a carry would print them
    pts = [(1000 + 30 * k, 300 + int(40 * np.sin(k / 2.0))) for k in range(12)]
    pts += [(1100 + int(60 * np.cos(k / 3.0)), 420 + 22 * k) for k in range(8)]
    for (x, y) in pts:
        f = int(rng.integers(4))
        m = shape[:, 71 * f:71 * f + 71]
        x0, y0 = x - 35, y - 35
        sub = w[y0:y0 + 71, x0:x0 + 71]
        sub[m] = reveal[y0:y0 + 71, x0:x0 + 71][m]
    # burst dots behind the carried friend
    parts = load("BUHIN.bmp")
    for k, (x, y, s) in enumerate([(1230, 560, 1), (1236, 557, 2), (1242, 561, 1), (1248, 556, 3),
                                   (1250, 552, 1), (1253, 559, 1)]):
        w[y - s // 2:y - s // 2 + s, x - s // 2:x - s // 2 + s] = parts[14:14 + s, 148:148 + s]
    sheets = {n: load(n + ".bmp") for n in SPRITES}
    masked(w, sheets["JIKI1"], 103 * 2, 0, 103, 140, 960, 420)
    masked(w, sheets["JIKI2"], 103 * 1, 140, 103, 140, 1330, 250)
    masked(w, sheets["JIKI3"], 103 * 3, 0, 103, 140, 1370, 520)
    masked(w, sheets["JIKI21"], 127 * 1, 127 * 1, 127, 127, 1180, 560)
    masked(w, sheets["JIKI0"], 25 * 2, 0, 25, 25, 900, 200)
    masked(w, sheets["JIKI32"], 109 * 1, 109 * 2, 109, 109, 1200, 170)
    # spark hearts round the ready friend, copied out of BUHIN2 as the game
    # copies them: (width, height, dx, dy) of strips taken from (1, 14)
    parts2 = load("BUHIN2.bmp")
    copies = [(7, 3, -3, -1), (2, 1, -2, -2), (2, 1, 1, -2), (5, 1, -2, 2), (3, 1, -1, 3), (1, 1, 0, 4)]
    for (x, y) in ((1150, 130), (1262, 150), (1236, 222)):
        for (cw, ch, dx, dy) in copies:
            w[y + dy:y + dy + ch, x + dx:x + dx + cw] = parts2[14:14 + ch, 1:1 + cw]
    return w[60:60 + 559, 810:810 + 643]


def skin_hud():
    skin = load("BASE.bmp").copy()
    parts = load("BUHIN.bmp")
    parts2 = load("BUHIN2.bmp")
    skin[436:548, 677:768] = load("PENIS.jpg")
    skin[4:563, 4:647] = world_sample()
    blit(skin, parts, 75 - 5 * 9, 0, 75, 3, 667, 106)       # 9 of 15 cells
    blit(skin, parts, 79, 12, 33, 7, 748, 104)              # next mark dim
    blit(skin, parts, 62 - 40, 3, 62, 2, 716, 143)          # gauge A 40
    blit(skin, parts, 80 - 4 * 13, 5, 79, 6, 701, 130)      # gauge B 13
    blit(skin, parts, 26, 11, 26, 11, 716, 77)              # next enabled
    blit(skin, parts, 26 * 2, 23, 26, 11, 716, 89)          # prev pressed
    blit(skin, parts, 2 + 15 * 1, 37, 12, 16, 745, 80)
    blit(skin, parts, 2 + 15 * 4, 37, 12, 16, 768, 80)
    hearts = {1: 30, 2: 8, 3: 42}
    scores = {1: 12345, 2: 0, 3: 987654321}
    totals = {1: 67, 2: 3, 3: 1000000000}
    for c in (1, 2, 3):
        blit(skin, parts, 0 if c == 2 else 44, 56, 43, 11, 737, 46 * c + 134)
        blit(skin, parts2, 42 - hearts[c], 3 * (c - 1), 42, 3, 691, 46 * c + 139)
        number(skin, parts, 764, 46 * c + 146, scores[c])
        number(skin, parts, 769, 46 * c + 156, totals[c])
    blit(skin, parts2, 13 * 1, 14 * 3 - 5, 13, 14, 671, 46 * 3 + 138)   # ready mark
    blit(skin, load("PENIA.jpg"), 100 * 2 + 25 * 1, 112, 25, 112, 710, 436)
    m = outline.mask()
    out = np.dstack([skin, np.where(m, 255, 0).astype(np.uint8)])
    out[~m] = (255, 0, 255, 0)
    return Image.fromarray(out, "RGBA")


def make_all():
    os.makedirs(CONTACT, exist_ok=True)
    contact_sheet().save(os.path.join(CONTACT, "contact.png"), optimize=False)
    skin_hud().save(os.path.join(CONTACT, "skin_hud.png"), optimize=False)
