"""The skin (BASE) and the two HUD part sheets (BUHIN, BUHIN2)."""
import numpy as np

import outline
from common import font
from paint import Canvas, text_size
from pixfont import digit57, text35

# one palette for the skin and both part sheets, so that parts copied
# onto the skin match it exactly
PAL = [
    (14, 12, 22),     # 0 ink
    (34, 32, 52),     # 1 dark
    (58, 55, 86),     # 2 panel
    (92, 88, 128),    # 3 mid
    (140, 134, 182),  # 4 light
    (212, 208, 240),  # 5 pale
    # the friends' colours and their dark shades; the dark shades are also the
    # empty part of the heart bars, so they stay well below the colours
    (74, 146, 238),   # 6 blue
    (20, 40, 104),    # 7 blue dark
    (246, 122, 182),  # 8 pink
    (96, 18, 62),     # 9 pink dark
    (250, 208, 66),   # 10 yellow
    (92, 64, 8),      # 11 yellow dark
    (255, 23, 89),    # 12 heart red
    (70, 226, 186),   # 13 mint
    (255, 150, 44),   # 14 orange
    (16, 48, 50),     # 15 screen teal
]
INK, DARK, MD, MID, LT, PALE, BLUE, BLUED, PINK, PINKD, YEL, YELD, RED, MINT, ORNG, TEAL = range(16)
CHAR = {1: (BLUE, BLUED), 2: (PINK, PINKD), 3: (YEL, YELD)}
SPARK_RED = RED  # the sparks' dot and the burst dots: the heart red of the ready marks

BIG_HEART = [
    ".............",
    "..ooo...ooo..",
    ".orrro.orrro.",
    "orrhhrorrrrro",
    "orhhrrrrrrrro",
    "orrrrrrrrrrro",
    "orrrrrrrrrrro",
    "orrrrrrrrrrro",
    ".orrrrrrrrro.",
    "..orrrrrrro..",
    "...orrrrro...",
    "....orrro....",
    ".....oro.....",
    "......o......",
]

# the drawn-in beat of the ready mark
SMALL_HEART = [
    ".oo.oo.",
    "orrorro",
    "orhrrro",
    "orrrrro",
    ".orrro.",
    "..oro..",
    "...o...",
]
SPARK_X, SPARK_Y = 1, 14       # the spark dot in BUHIN2, 7 x 3: solid heart red


def put_art(cv, rows, x, y, colours):
    for j, row in enumerate(rows):
        for i, ch in enumerate(row):
            if ch in colours:
                cv.a[y + j, x + i] = colours[ch]


def put35(cv, s, x, y, i, shadow=None):
    m = text35(s)
    if shadow is not None:
        cv.put(m, x + 1, y + 1, shadow)
    cv.put(m, x, y, i)
    return m.shape[1]


def tiny_heart(cv, x, y, i):
    put_art(cv, [".o.o.", "ooooo", "ooooo", ".ooo.", "..o.."], x, y, {"o": i})


# the whole-unit mark behind a total, and the milli-unit mark behind a score:
# a lower-case m (as in mm, mg) before a smaller heart, so it reads as a
# thousandth of the whole heart, never as M for million
UNIT_HEART = [".oo.oo.", "ooooooo", "ooooooo", ".ooooo.", "..ooo..", "...o..."]
MILLI_M = ["oo.o.", "o.o.o", "o.o.o", "o.o.o"]


# ---------------------------------------------------------------- parts
def button(cv, x, y, look, up):
    """26x11 stage button: plate, arrow by look (0 none, 1 lit, 2 pressed)."""
    if look == 2:
        cv.rrect(x, y, 26, 11, 3, INK)
        cv.rrect(x + 1, y + 1, 24, 9, 2, DARK)
        cv.fill(x + 3, y + 9, 20, 1, MD)
    else:
        cv.rrect(x, y, 26, 11, 3, INK)
        cv.rrect(x + 1, y + 1, 24, 9, 2, MID if look else MD)
        cv.fill(x + 3, y + 1, 20, 1, LT if look else MID)
        cv.fill(x + 3, y + 9, 20, 1, MD if look else DARK)
    if look:
        c = YEL if look == 1 else ORNG
        o = 1 if look == 2 else 0
        cx, cy = x + 13, y + 5 + o
        for r in range(4):               # arrow: 4 rows growing from tip
            yy = cy - 2 + r if up else cy + 2 - r
            cv.fill(cx - r, yy, 2 * r + 1, 1, c)
        cv.fill(cx - 1, cy + 2 if up else cy - 3, 3, 2, c)
        # side ticks so each button reads as a little plate
        cv.fill(x + 4, y + 5 + o, 3, 1, INK)
        cv.fill(x + 19, y + 5 + o, 3, 1, INK)


def next_mark(cv, x, y, lit):
    cv.fill(x, y, 33, 7, INK)
    cv.fill(x + 1, y + 1, 31, 5, TEAL if lit else DARK)
    put35(cv, "NEXT", x + 3, y + 1, MINT if lit else MID)
    c = YEL if lit else MD
    ax = x + 25
    for r in range(3):
        cv.fill(ax - r + 2, y + 2 + r, 2 * r + 1 - 2 * r + 1, 1, c)
    # right-pointing triangle
    cv.fill(ax, y + 1, 1, 5, c)
    cv.fill(ax + 1, y + 2, 1, 3, c)
    cv.fill(ax + 2, y + 3, 1, 1, c)
    if lit:
        cv.fill(ax + 4, y + 3, 2, 1, ORNG)


def label(cv, x, y, fresh):
    cv.rrect(x, y, 43, 11, 3, INK)
    if fresh:
        cv.rrect(x + 1, y + 1, 41, 9, 2, YEL)
        cv.fill(x + 3, y + 1, 37, 1, PALE)
        cv.fill(x + 3, y + 9, 37, 1, YELD)
        put35(cv, "NEW", x + 9, y + 3, INK)
        # little sparkle stars
        for sx in (x + 4, x + 32):
            cv.fill(sx + 1, y + 3, 1, 5, ORNG)
            cv.fill(sx, y + 5, 3, 1, ORNG)
        cv.fill(x + 25, y + 3, 1, 4, INK)   # "!"
        cv.fill(x + 25, y + 8, 1, 1, INK)
    else:
        cv.rrect(x + 1, y + 1, 41, 9, 2, MINT)
        cv.fill(x + 3, y + 1, 37, 1, PALE)
        cv.fill(x + 3, y + 9, 37, 1, TEAL)
        put35(cv, "BUDDY", x + 5, y + 3, INK)
        tiny_heart(cv, x + 31, y + 3, RED)


def make_buhin():
    cv = Canvas(160, 67, MD)
    # covered-cells strip: 5-px cells, covered then uncovered
    for i in range(150):
        gap = i % 5 == 4
        if i < 75:
            col = [TEAL, TEAL, TEAL] if gap else [PALE, MINT, MINT]
        else:
            col = [DARK, DARK, DARK] if gap else [TEAL, TEAL, DARK]
        for r in range(3):
            cv.a[r, i] = col[r]
    # gauge A
    for i in range(124):
        cv.a[3, i], cv.a[4, i] = (YEL, ORNG) if i < 62 else (MD, DARK)
    # gauge B: 4-px segments
    lit = [PALE, PINK, RED, RED, PINKD, PINKD]
    unlit = [MID, MD, MD, MD, DARK, DARK]
    for i in range(160):
        for r in range(6):
            if i % 4 == 3:
                cv.a[5 + r, i] = INK
            else:
                cv.a[5 + r, i] = (lit if i < 80 else unlit)[r]
    for look in range(3):
        button(cv, 26 * look, 11, look, True)
        button(cv, 26 * look, 23, look, False)
    next_mark(cv, 79, 12, False)
    next_mark(cv, 112, 12, True)
    cv.fill(146, 12, 8, 7, SPARK_RED)    # burst dot: one red, read 1..3 px from (148, 14)
    # small digits and blank
    for d in range(10):
        x = 79 + 7 * d
        cv.fill(x, 20, 6, 7, TEAL)
        cv.put(digit57(d), x, 20, MINT)
    cv.fill(149, 20, 6, 7, TEAL)
    # stage digits
    f = font("DejaVuSansMono-Bold.ttf", 17)
    for d in range(10):
        x = 2 + 15 * d
        sub = Canvas(12, 16, TEAL)
        w, h = text_size(str(d), f)
        sub.text((12 - w) // 2, (16 - h) // 2, str(d), f, MINT, thr=0.45)
        cv.a[37:53, x:x + 12] = sub.a
    label(cv, 0, 56, True)
    label(cv, 44, 56, False)
    return cv.a


def ready_frame(cv, x, y, c, frame):
    """Frame 0 the heart at rest, 1 the bright beat (glint and a light
    outline), 2 the heart drawn in."""
    col, dark = CHAR[c]
    cv.fill(x, y, 13, 14, col)
    cmap = {"o": INK, "r": RED, "h": PALE}
    if frame == 2:
        put_art(cv, SMALL_HEART, x + 3, y + 4, cmap)
        return
    put_art(cv, BIG_HEART, x, y, cmap)
    if frame == 1:
        cv.a[y + 3, x + 9] = PALE
        cv.a[y + 4, x + 9] = PALE
        cv.a[y + 4, x + 10] = PALE
        put_art(cv, BIG_HEART, x, y, {"o": PALE})


def make_buhin2():
    cv = Canvas(84, 51, MD)
    for c in (1, 2, 3):
        col, dark = CHAR[c]
        cv.fill(0, 3 * (c - 1), 42, 3, col)
        cv.fill(42, 3 * (c - 1), 42, 3, dark)
        for f in range(3):
            ready_frame(cv, 13 * f, 14 * c - 5, c, f)
    # the spark dot lies in character 1's first ready mark, which draws it
    # in one solid heart red
    assert (cv.a[SPARK_Y:SPARK_Y + 3, SPARK_X:SPARK_X + 7] == SPARK_RED).all()
    return cv.a


# ---------------------------------------------------------------- skin
def erode(m):
    e = m.copy()
    e[1:, :] &= m[:-1, :]
    e[:-1, :] &= m[1:, :]
    e[:, 1:] &= m[:, :-1]
    e[:, :-1] &= m[:, 1:]
    e[0, :] = e[-1, :] = False
    e[:, 0] = e[:, -1] = False
    return e


def bevel(cv, m, hi=LT, lo=DARK, outer=INK):
    """Outline ring in `outer`, then a lit top-left / shaded bottom-right."""
    r1 = m & ~erode(m)
    cv.a[r1] = outer
    m1 = erode(m)
    r2 = m1 & ~erode(m1)
    up = np.zeros_like(m1)
    up[1:, :] = ~m1[:-1, :]
    left = np.zeros_like(m1)
    left[:, 1:] = ~m1[:, :-1]
    cv.a[r2 & (up | left)] = hi
    cv.a[r2 & ~(up | left)] = lo


def box_mask(x, y, w, h):
    m = np.zeros((567, 788), bool)
    m[y:y + h, x:x + w] = True
    return m


def well(cv, x, y, w, h, fill=TEAL):
    """A recessed area: dark rim top-left, light rim bottom-right."""
    cv.fill(x, y, w, h, INK)
    cv.fill(x + 1, y + h - 1, w - 1, 1, LT)
    cv.fill(x + w - 1, y + 1, 1, h - 1, LT)
    cv.fill(x + 1, y + 1, w - 2, h - 2, fill)


def screw(cv, x, y):
    cv.fill(x, y, 3, 3, DARK)
    cv.a[y, x] = MID
    cv.a[y + 1, x + 1] = LT


def mini_friends(cv, y):
    """The three friends in miniature, standing in a row on a little shelf."""
    import sprites
    from common import nearest, surface, surface_rgba
    allowed = [INK, DARK, MD, MID, PALE, BLUE, BLUED, PINK, PINKD, YEL, YELD, RED, ORNG]
    for k, c in enumerate((1, 2, 3)):
        s, cr = surface(30, 30)
        cr.translate(15, 21)
        cr.scale(0.23, 0.23)
        sprites.draw_char(cr, c, "front", arms=(0.5, 0.5), face="happy", lw=5.0)
        rgb, al = surface_rgba(s)
        idx = nearest(rgb, PAL, allowed)
        x = 682 + 34 * k
        m = al >= 128
        cv.a[y:y + 30, x:x + 30][m] = idx[m]
    cv.fill(672, y + 29, 104, 1, DARK)
    cv.fill(672, y + 30, 104, 1, MID)


def make_base(buhin, buhin2):
    W, H = 788, 567
    cv = Canvas(W, H, INK)
    m = outline.mask()
    cv.a[m] = MD
    bevel(cv, m)
    # connecting strips: a lit rail rather than a dark thread
    cv.fill(704, 29, 37, 1, MID)
    cv.fill(684, 69, 77, 1, MID)
    # ---- view frame
    cv.frame(3, 3, 645, 561, INK)
    cv.frame(2, 2, 647, 563, MID)
    cv.fill(4, 4, 643, 559, DARK)
    # ---- top bar and tab
    for k, c in enumerate((BLUE, PINK, YEL)):
        cv.ellipse((664 + 9 * k, 16, 669 + 9 * k, 21), INK)
        cv.ellipse((665 + 9 * k, 17, 668 + 9 * k, 20), c)
    for gx in range(696, 716, 3):
        cv.fill(gx, 17, 1, 4, DARK)
        cv.fill(gx + 1, 17, 1, 4, MID)
    # minimise mark (749, 9) 15x13
    cv.rrect(749, 9, 15, 13, 3, INK)
    cv.rrect(750, 10, 13, 11, 2, MID)
    cv.fill(751, 10, 11, 1, LT)
    cv.fill(752, 16, 9, 2, PALE)
    # close mark (766, 5) 17x17
    cv.ellipse((766, 5, 782, 21), INK)
    cv.ellipse((767, 6, 781, 20), RED)
    cv.ellipse((769, 7, 776, 11), PINK)
    cv.line([(770, 9), (778, 17)], PALE, 2)
    cv.line([(778, 9), (770, 17)], PALE, 2)
    # ---- title plate (660, 33) 125x33
    well(cv, 660, 33, 125, 33, DARK)
    for yy in range(34, 65, 2):
        cv.fill(661, yy, 123, 1, INK if yy % 4 == 0 else DARK)
    fb = font("DejaVuSans-Bold.ttf", 21)
    w, h = text_size("Marovane", fb)
    tx, ty = 660 + (125 - w) // 2, 33 + (33 - h) // 2 - 1
    title = Canvas(W, H, 255)
    title.text(tx, ty, "Marovane", fb, 1, thr=0.45, outline=2)
    mask_fill = title.a == 1
    mask_ol = title.a == 2
    cv.a[mask_ol] = INK
    ys = np.arange(H)[:, None] * np.ones((1, W), int)
    top = mask_fill & (ys < ty + h * 0.45)
    cv.a[mask_fill] = ORNG
    cv.a[top] = YEL
    # shine line on the letters' tops
    cv.a[mask_fill & ~np.roll(mask_fill, 1, 0)] = PALE
    # tiny hearts either side of the name
    tiny_heart(cv, 664, 47, PINK)
    tiny_heart(cv, 776, 47, PINK)
    # ---- stage panel: y 75..123 (+ chamfer)
    put35(cv, "STAGE", 664, 80, PALE, INK)
    cv.fill(664, 86, 19, 1, MID)
    put35(cv, "MAP", 664, 99, LT, INK)
    well(cv, 744, 79, 37, 18)
    cv.a[78:79, 745:780] = INK
    # slash between the digits
    for k in range(12):
        cv.fill(765 - k // 2, 82 + k, 1, 1, MINT)
    # button plates, cells gauge and next mark in their resting looks
    cv.fill(715, 76, 28, 25, INK)
    cv.a[77:88, 716:742] = buhin[11:22, 0:26]
    cv.a[89:100, 716:742] = buhin[23:34, 0:26]
    well(cv, 666, 105, 77, 5)
    cv.a[106:109, 667:742] = buhin[0:3, 75:150]
    cv.fill(747, 103, 35, 9, INK)
    cv.a[104:111, 748:781] = buhin[12:19, 79:112]
    # separator
    cv.fill(664, 115, 116, 1, DARK)
    cv.fill(664, 116, 116, 1, MID)
    # ---- gauge panel
    put35(cv, "ENERGY", 703, 121, PALE, INK)
    well(cv, 700, 129, 81, 8)
    cv.a[130:136, 701:780] = buhin[5:11, 80:159]
    well(cv, 715, 142, 64, 4)
    cv.a[143:145, 716:778] = buhin[3:5, 62:124]
    put35(cv, "STAMINA", 716, 147, LT)
    # lightning on the slant
    put_art(cv, [".oo.oo.", "ooooooo", "ooooooo", ".ooooo.", "..ooo..", "...o..."], 689, 129, {"o": INK})
    tiny_heart(cv, 690, 129, RED)
    # ---- lower panel
    put35(cv, "FRIENDS", 664, 167, PALE, INK)
    cv.fill(693, 169, 86, 1, MID)
    for c in (1, 2, 3):
        col, dark = CHAR[c]
        Y = 46 * c + 130
        cv.fill(661, Y, 123, 1, dark)
        cv.fill(661, Y + 1, 123, 1, col)
        # tab holding the ready mark
        cv.rrect(662, Y + 4, 28, 23, 4, INK)
        cv.rrect(663, Y + 5, 26, 21, 3, col)
        cv.fill(666, Y + 5, 20, 1, PALE)
        # empty heart slot where the ready mark appears
        put_art(cv, BIG_HEART, 671, Y + 8, {"o": dark})
        put35(cv, str(c), 665, Y + 8, dark)
        # heart bar in a pale frame: the friend's colour inside it is what
        # is filled, its dark shade what is still empty, and neither is the
        # frame's colour, so a low heart never reads as a thicker frame
        tiny_heart(cv, 691, Y + 2, RED)
        put35(cv, "LOVE", 698, Y + 2, LT)
        cv.frame(690, Y + 8, 44, 5, PALE)
        cv.a[Y + 9:Y + 12, 691:733] = buhin2[3 * (c - 1):3 * c, 42:84]
        # label place
        cv.a[Y + 4:Y + 15, 737:780] = buhin[56:67, 0:43]
        # score row: nine cells 708..769 and a milli mark
        well(cv, 706, Y + 15, 66, 9)
        for k in range(9):
            cv.a[Y + 16:Y + 23, 708 + 7 * k:714 + 7 * k] = buhin[20:27, 149:155]
        put_art(cv, MILLI_M, 773, Y + 18, {"o": LT})
        tiny_heart(cv, 779, Y + 17, col)
        # total row: ten cells 706..774 and a whole-heart mark
        well(cv, 704, Y + 25, 73, 9)
        for k in range(10):
            cv.a[Y + 26:Y + 33, 706 + 7 * k:712 + 7 * k] = buhin[20:27, 149:155]
        put_art(cv, UNIT_HEART, 777, Y + 26, {"o": col})
        put35(cv, "TOTAL", 670, Y + 27, PALE)
    # ---- hint area
    cv.fill(661, 318, 123, 1, DARK)
    cv.fill(661, 319, 123, 1, MID)
    lines = ["ARROWS: STEER THE BALL", "ENERGY FULL: BUMP A FRIEND", "SPACE: LET YOUR FRIEND GO"]
    for k, s in enumerate(lines):
        put35(cv, s, 665, 328 + 9 * k, PALE, INK)
    mini_friends(cv, 357)
    # ---- scan panel: dark area (665,404)-(779,558) under a labelled tab
    cv.rrect(664, 390, 40, 16, 3, INK)
    cv.rrect(665, 391, 38, 14, 2, TEAL)
    put35(cv, "SCAN", 668, 395, MINT)
    cv.fill(665, 404, 115, 155, TEAL)
    cv.frame(664, 403, 117, 157, INK)
    cv.fill(665, 404, 115, 1, INK)
    # heartbeat trace across the top of the screen
    trace = [0, 0, 0, 0, 0, -1, 1, 0, 0, -5, 5, 2, 0, 0, 0, -1, 0, 0, 0, 0]
    for x in range(667, 778):
        v = trace[(x - 667) % len(trace)]
        y0 = 420
        cv.fill(x, min(y0, y0 + v), 1, abs(v) + 1, MINT)
    for x in range(667, 778, 4):
        cv.a[412, x] = MD
        cv.a[428, x] = MD
    for k in range(5):
        cv.fill(670 + 22 * k, 552, 12, 2, MD if k != 2 else MINT)
    # pixels outside the outline are never seen
    cv.a[~m] = INK
    return cv.a
