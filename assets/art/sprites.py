"""The cursor ball and the three characters, roaming and carried.

Everything is drawn with cairo in a character-local unit space, rendered
with a transparent background, cut at 50 % alpha and mapped to a fixed
16-colour palette per character (index 0 is the pure-white key)."""
import math

import cairo
import numpy as np

from bmpio import write_bmp4
from common import close_pinholes, heart_path, quantize_sprite, rgb01, surface

# ----------------------------------------------------------------- palettes
BALL = [(30, 26, 40), (60, 56, 78), (104, 100, 134), (160, 156, 190)]
SHARED = {
    "eye": (22, 18, 32), "eyew": (254, 254, 254), "cheek": (255, 138, 168),
    "mouth": (196, 44, 78), "heart": (255, 40, 100),
}
CHARS = {
    1: {"ink": (24, 38, 92), "base": (86, 156, 240), "shade": (50, 104, 196),
        "light": (166, 210, 255), "belly": (226, 240, 255), "inner": (250, 168, 200)},
    2: {"ink": (96, 26, 62), "base": (248, 138, 190), "shade": (212, 88, 146),
        "light": (255, 196, 224), "belly": (255, 236, 244), "inner": (255, 92, 140)},
    3: {"ink": (92, 64, 8), "base": (250, 206, 60), "shade": (222, 158, 26),
        "light": (255, 236, 140), "belly": (255, 250, 214), "inner": (255, 150, 60)},
}


def palette(c):
    p = CHARS[c]
    return [(255, 255, 255), p["ink"], p["base"], p["shade"], p["light"], p["belly"],
            p["inner"], SHARED["eye"], SHARED["eyew"], SHARED["cheek"], SHARED["mouth"],
            SHARED["heart"], BALL[0], BALL[1], BALL[2], BALL[3]]


# the last entry is the cursor's halo: a light ring round the dark ball, so that
# it reads over the dark and colourful parts of the revealed picture as well as
# over the faded one (254, not 255: pure white is the transparent key)
BALL_PAL = [(255, 255, 255), BALL[0], BALL[1], BALL[2], BALL[3], (16, 12, 22),
            (200, 40, 90), (255, 90, 140), (120, 30, 60), (70, 66, 90), (44, 40, 58),
            (90, 86, 116), (134, 130, 166), (190, 186, 214), (230, 228, 244), (254, 254, 254)]
HALO = 15


# ----------------------------------------------------------------- helpers
def ell(cr, cx, cy, rx, ry, ang=0.0):
    cr.save()
    cr.translate(cx, cy)
    cr.rotate(ang)
    cr.scale(rx, ry)
    cr.new_sub_path()
    cr.arc(0, 0, 1, 0, 2 * math.pi)
    cr.restore()


def paint(cr, fill, ink, lw, grad=None):
    if grad is not None:
        cr.set_source(grad)
    else:
        cr.set_source_rgb(*rgb01(fill))
    cr.fill_preserve()
    cr.set_source_rgb(*rgb01(ink))
    cr.set_line_width(lw)
    cr.stroke()


def shaded(p, cx, cy, r):
    """Radial light-to-shade gradient for a round part lit from top-left."""
    g = cairo.RadialGradient(cx - r * 0.35, cy - r * 0.45, r * 0.1, cx, cy, r * 1.15)
    g.add_color_stop_rgb(0.0, *rgb01(p["light"]))
    g.add_color_stop_rgb(0.35, *rgb01(p["base"]))
    g.add_color_stop_rgb(0.78, *rgb01(p["base"]))
    g.add_color_stop_rgb(1.0, *rgb01(p["shade"]))
    return g


# ----------------------------------------------------------------- the ball
def draw_ball(cr, cx, cy, r, phase, spikes=8, pulse=0.0, lw=1.0):
    """Dark spiked ball; phase turns the spikes, pulse stretches them."""
    n = spikes
    cr.new_path()
    for k in range(2 * n):
        a = phase + k * math.pi / n
        rr = r * (1.55 + pulse) if k % 2 == 0 else r * 0.92
        x, y = cx + rr * math.cos(a), cy + rr * math.sin(a)
        if k == 0:
            cr.move_to(x, y)
        else:
            cr.line_to(x, y)
    cr.close_path()
    cr.set_source_rgb(*rgb01(BALL[1]))
    cr.fill_preserve()
    cr.set_source_rgb(*rgb01(BALL[0]))
    cr.set_line_width(lw)
    cr.stroke()
    g = cairo.RadialGradient(cx - r * 0.4, cy - r * 0.45, r * 0.05, cx, cy, r)
    g.add_color_stop_rgb(0, *rgb01(BALL[3]))
    g.add_color_stop_rgb(0.3, *rgb01(BALL[2]))
    g.add_color_stop_rgb(0.65, *rgb01(BALL[1]))
    g.add_color_stop_rgb(1, *rgb01(BALL[0]))
    ell(cr, cx, cy, r, r)
    cr.set_source(g)
    cr.fill_preserve()
    cr.set_source_rgb(*rgb01(BALL[0]))
    cr.set_line_width(lw)
    cr.stroke()


# ----------------------------------------------------------------- character
def draw_char(cr, c, view, walk=0.0, bob=0.0, arms=(0.0, 0.0), face="smile",
              lw=2.4, legs=None, ear_tilt=0.0):
    """Character c in local units (head centre near (0, -30), feet near
    y = 32).  view: 'front', 'back' or 'right'.  walk: -1..1 step phase.
    arms: raise angles of the left/right arm (0 down, ~2.5 up)."""
    p = CHARS[c]
    ink = p["ink"]
    cr.save()
    cr.translate(0, -bob)
    hx = 3 if view == "right" else 0
    # ---- feet
    if legs is None:
        legs = (walk, -walk)
    if view == "right":
        for k, s in enumerate(legs):
            fx, fy = -4 + 12 * s, 31 - (3 if s > 0.3 else 0)
            ell(cr, fx + 4, fy, 11, 6.5)
            paint(cr, p["shade"] if k else p["base"], ink, lw)
    else:
        for side, s in ((-1, legs[0]), (1, legs[1])):
            fy = 31 - 3 * max(0.0, s)
            ell(cr, side * 11, fy, 9.5, 7)
            paint(cr, p["base"], ink, lw)
    # ---- tail (behind the body)
    draw_tail(cr, c, view, p, lw)
    # ---- arms behind the body in profile
    if view == "right":
        arm(cr, p, 4, 5, arms[0] + 0.2 - 0.5 * walk, lw, far=True)
    # ---- body
    ell(cr, 0, 12, 19, 17)
    paint(cr, None, ink, lw, shaded(p, 0, 12, 19))
    if view != "back":
        ell(cr, hx * 1.5, 15, 11 if view == "front" else 9, 11)
        cr.set_source_rgb(*rgb01(p["belly"]))
        cr.fill()
    # ---- arms (raised arms are drawn over the head, see below)
    raised = max(arms) > 1.5
    if not raised:
        near_arms(cr, p, view, arms, walk, lw)
    # ---- ears (behind head)
    draw_ears(cr, c, view, p, lw, front_layer=False, tilt=ear_tilt)
    # ---- head
    ell(cr, hx, -30, 30, 26)
    paint(cr, None, ink, lw, shaded(p, hx, -30, 30))
    draw_ears(cr, c, view, p, lw, front_layer=True)
    if view != "back":
        draw_face(cr, c, view, p, face, lw)
    if raised:
        near_arms(cr, p, view, arms, walk, lw)
    cr.restore()


def near_arms(cr, p, view, arms, walk, lw):
    if view == "right":
        arm(cr, p, 6, 5, arms[1] + 0.2 + 0.5 * walk, lw)
    else:
        arm(cr, p, -17, 5, arms[0], lw, side=-1)
        arm(cr, p, 17, 5, arms[1], lw, side=1)


def arm(cr, p, x, y, raise_, lw, side=1, far=False):
    cr.save()
    cr.translate(x, y)
    cr.rotate(-side * raise_ if not far else -raise_)
    ell(cr, 0, 9, 6, 10)
    paint(cr, p["shade"] if far else p["base"], p["ink"], lw)
    cr.restore()


def draw_tail(cr, c, view, p, lw):
    if view == "front":
        return
    bx = -17 if view == "right" else 0
    if c == 1:    # cat tail
        if view == "right":
            cr.move_to(-14, 20)
            cr.curve_to(-34, 22, -38, 0, -30, -8)
        else:
            cr.move_to(6, 22)
            cr.curve_to(26, 26, 32, 8, 26, -4)
        cr.set_source_rgb(*rgb01(p["ink"]))
        cr.set_line_width(9 + lw)
        cr.set_line_cap(cairo.LINE_CAP_ROUND)
        cr.stroke_preserve()
        cr.set_source_rgb(*rgb01(p["base"]))
        cr.set_line_width(9 - lw)
        cr.stroke()
    elif c == 2:  # puff
        ell(cr, bx if view == "right" else 0, 20, 8, 8)
        paint(cr, p["belly"], p["ink"], lw)
    else:         # tuft of tail feathers
        x0 = bx if view == "right" else 0
        d = -1 if view == "right" else 1
        cr.move_to(x0, 16)
        cr.line_to(x0 - 12 if view == "right" else x0 - 6, 28)
        cr.line_to(x0 - 2 * d, 22)
        cr.line_to(x0 + (-6 if view == "right" else 6), 30)
        cr.close_path()
        paint(cr, p["shade"], p["ink"], lw)


def draw_ears(cr, c, view, p, lw, front_layer, tilt=0.0):
    hx = 3 if view == "right" else 0
    if c == 1:      # cat ears
        if front_layer:
            return
        sides = (-1, 1) if view != "right" else (-1, 0.45)
        for s in sides:
            x = hx + s * 17
            cr.move_to(x - 11, -46)
            cr.line_to(x + s * 4, -68)
            cr.line_to(x + 11, -46)
            cr.close_path()
            paint(cr, p["base"], p["ink"], lw)
            if view != "back":
                cr.move_to(x - 5, -48)
                cr.line_to(x + s * 3, -61)
                cr.line_to(x + 5, -48)
                cr.close_path()
                cr.set_source_rgb(*rgb01(p["inner"]))
                cr.fill()
    elif c == 2:    # bunny ears
        if front_layer:
            return
        sides = (-1, 1) if view != "right" else (-0.7, 0.2)
        for s in sides:
            x = hx + s * 11
            ang = s * 0.18
            cr.save()
            cr.translate(x, -50)      # ears swing about their roots
            cr.rotate(tilt)
            cr.translate(-x, 50)
            ell(cr, x + s * 4, -66, 7.5, 19, ang)
            paint(cr, p["base"], p["ink"], lw)
            if view != "back":
                ell(cr, x + s * 4, -64, 3.5, 13, ang)
                cr.set_source_rgb(*rgb01(p["inner"]))
                cr.fill()
            cr.restore()
    else:           # a chick's crest of three feathers and a curl
        if not front_layer:
            for k, a in enumerate((-0.5, 0.05, 0.55)):
                cr.save()
                cr.translate(hx + 4 * (k - 1), -50)
                cr.rotate(a + tilt)
                ell(cr, 0, -10, 5.5, 12)
                paint(cr, p["base"] if k != 1 else p["light"], p["ink"], lw)
                cr.restore()
        else:
            cr.move_to(hx - 2, -54)
            cr.curve_to(hx - 6, -64, hx + 6, -68, hx + 8, -60)
            cr.curve_to(hx + 4, -62, hx + 2, -59, hx + 3, -55)
            cr.close_path()
            paint(cr, p["shade"], p["ink"], lw * 0.8)


def draw_face(cr, c, view, p, face, lw):
    eye = SHARED["eye"]
    if view == "front":
        eyes = [(-11, -30), (11, -30)]
        cheeks = [(-20, -19), (20, -19)]
        mx = 0
    else:
        eyes = [(17, -31)]
        cheeks = [(22, -19)]
        mx = 25
    for (x, y) in cheeks:
        ell(cr, x, y, 5.5, 3.2)
        cr.set_source_rgb(*rgb01(SHARED["cheek"]))
        cr.fill()
    for (x, y) in eyes:
        if face in ("happy", "joy"):
            cr.move_to(x - 5.5, y + 1.5)
            cr.curve_to(x - 3, y - 5, x + 3, y - 5, x + 5.5, y + 1.5)
            cr.set_source_rgb(*rgb01(eye))
            cr.set_line_width(2.8)
            cr.set_line_cap(cairo.LINE_CAP_ROUND)
            cr.stroke()
        else:
            ell(cr, x, y, 5, 6.5)
            cr.set_source_rgb(*rgb01(eye))
            cr.fill()
            ell(cr, x - 1.6, y - 2.4, 2.2, 2.4)
            cr.set_source_rgb(*rgb01(SHARED["eyew"]))
            cr.fill()
    # mouth / beak
    if c == 3:
        if view == "front":
            cr.move_to(-5, -20)
            cr.line_to(5, -20)
            cr.line_to(0, -13 if face != "joy" else -11)
        else:
            cr.move_to(28, -24)
            cr.line_to(38, -20)
            cr.line_to(28, -16)
        cr.close_path()
        paint(cr, (255, 150, 60), p["ink"], lw * 0.7)
        return
    if view == "front":
        if face == "joy":
            cr.move_to(-6, -19)
            cr.curve_to(-5, -10, 5, -10, 6, -19)
            cr.close_path()
            paint(cr, SHARED["mouth"], p["ink"], lw * 0.7)
        else:
            cr.move_to(-6, -19)
            cr.curve_to(-3, -14, 3, -14, 6, -19)
            cr.set_source_rgb(*rgb01(p["ink"]))
            cr.set_line_width(2.2)
            cr.set_line_cap(cairo.LINE_CAP_ROUND)
            cr.stroke()
        if c == 1:  # whiskers
            cr.set_line_width(1.2)
            for s in (-1, 1):
                cr.move_to(s * 24, -22)
                cr.line_to(s * 33, -24)
                cr.move_to(s * 24, -19)
                cr.line_to(s * 33, -18)
            cr.stroke()
    else:
        if face == "joy":
            cr.move_to(mx - 6, -20)
            cr.curve_to(mx - 4, -12, mx + 2, -12, mx + 4, -21)
            cr.close_path()
            paint(cr, SHARED["mouth"], p["ink"], lw * 0.7)
        else:
            cr.move_to(mx - 5, -19)
            cr.curve_to(mx - 2, -15, mx + 2, -16, mx + 4, -20)
            cr.set_source_rgb(*rgb01(p["ink"]))
            cr.set_line_width(2.2)
            cr.set_line_cap(cairo.LINE_CAP_ROUND)
            cr.stroke()


def heart(cr, x, y, s, col=None, ink=(120, 10, 50), lw=1.0):
    heart_path(cr, x, y, s)
    paint(cr, col or SHARED["heart"], ink, lw)


# ----------------------------------------------------------------- sheets
def render_sheet(cols, rows, fw, fh, pal, draw_frame):
    """draw_frame(cr, col, row) draws one frame with its origin at the
    frame's top-left; frames are rendered separately so nothing bleeds."""
    out = np.zeros((rows * fh, cols * fw), np.uint8)
    for j in range(rows):
        for i in range(cols):
            s, cr = surface(fw, fh)
            draw_frame(cr, i, j)
            out[j * fh:(j + 1) * fh, i * fw:(i + 1) * fw] = close_pinholes(quantize_sprite(s, pal, 0), 0)
    return out


def halo(idx, fw, fh, colour, white=0):
    """A 1-px ring in `colour` round the sprite of every frame (its
    8-neighbourhood), kept inside the frame."""
    out = idx.copy()
    h, w = idx.shape
    for y0 in range(0, h, fh):
        for x0 in range(0, w, fw):
            fr = idx[y0:y0 + fh, x0:x0 + fw]
            m = fr != white
            d = m.copy()
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    sh = np.zeros_like(m)
                    sh[max(dy, 0):fh + min(dy, 0), max(dx, 0):fw + min(dx, 0)] = \
                        m[max(-dy, 0):fh + min(-dy, 0), max(-dx, 0):fw + min(-dx, 0)]
                    d |= sh
            ring = d & ~m
            assert not (ring[0].any() or ring[-1].any() or ring[:, 0].any() or ring[:, -1].any())
            out[y0:y0 + fh, x0:x0 + fw][ring] = colour
    return out


def cursor_sheet():
    def f(cr, i, j):
        # a little smaller than the frame allows, to leave room for the halo
        draw_ball(cr, 12.5, 12.5, 6.0, i * math.pi / 32 * 2, pulse=0.1 * (i % 2),
                  lw=1.1)
        # glint
        ell(cr, 10.5, 10.3, 1.4, 1.0)
        cr.set_source_rgb(*rgb01(BALL[3]))
        cr.fill()
    return halo(render_sheet(4, 1, 25, 25, BALL_PAL, f), 25, 25, HALO)


ROAM_VIEW = ["back", "right", "front", "right"]


def roaming_sheet(c):
    def f(cr, i, j):
        cr.translate(51.5, 92)
        if i == 3:
            cr.scale(-1, 1)
        cr.scale(1.04, 1.04)
        walk = 1.0 if j == 0 else -1.0
        side_arm = (0.35 * walk, -0.35 * walk) if ROAM_VIEW[i] != "right" else (0, 0)
        draw_char(cr, c, ROAM_VIEW[i], walk=walk, bob=1.5 * j, arms=side_arm)
    return render_sheet(4, 2, 103, 140, palette(c), f)


def _row_transform(cr, row, size):
    """Carried forms are drawn heading right; rows turn them to
    up (0), right (1), down (2), left (3) with the head leading."""
    h = size / 2.0
    cr.translate(h, h)
    if row == 0:
        cr.rotate(-math.pi / 2)
    elif row == 2:
        cr.rotate(math.pi / 2)
    elif row == 3:
        cr.scale(-1, 1)


def form1_sheet(c):
    """Riding: the character lies on the ball, hugging it, head forward."""
    def f(cr, i, j):
        _row_transform(cr, j, 109)
        cr.translate(-5, 0)
        phase = i * math.pi / 16
        draw_ball(cr, -6, 12, 17, phase, pulse=0.06 * (i % 2), lw=1.6)
        kick = math.sin(i * math.pi / 2)
        cr.save()
        cr.translate(-2, -7 - 1.5 * (i % 2))     # bobbing as the ball rolls
        cr.rotate(math.radians(72 - 3 * kick))
        cr.scale(0.7, 0.7)
        cr.translate(0, -12)
        draw_char(cr, c, "right", legs=(0.8 * kick, -0.8 * kick), arms=(1.2, 1.0 + 0.2 * kick),
                  lw=3.4, ear_tilt=-0.75 - 0.08 * kick)
        cr.restore()
    return render_sheet(4, 4, 109, 109, palette(c), f)


def form2_sheet(c):
    """Turned about: the character flies along holding the ball out in
    front of it at arm's length, face to the player, legs kicking."""
    def f(cr, i, j):
        _row_transform(cr, j, 127)
        phase = -i * math.pi / 16
        kick = math.sin(i * math.pi / 2)
        cr.save()
        cr.translate(-22, 0)
        cr.rotate(math.pi / 2)
        cr.scale(0.7, 0.7)
        draw_char(cr, c, "front", legs=(0.9 * kick, -0.9 * kick), arms=(2.75, 2.75),
                  face="happy", lw=3.4)
        cr.restore()
        draw_ball(cr, 37, 0, 15, phase, pulse=0.08 * (i % 2), lw=1.6)
        # the paws holding on to the ball
        p = CHARS[c]
        for dy in (-11, 11):
            ell(cr, 23, dy, 5.5, 5)
            paint(cr, p["base"], p["ink"], 1.8)
    return render_sheet(4, 4, 127, 127, palette(c), f)


FORM3_VIEW = ["back", "right", "front", "right"]


def form3_sheet(c):
    """Ready: sitting on top of the ball, arms up, hearts around."""
    def f(cr, i, j):
        cr.translate(54.5, 54.5)
        flip = j == 3
        bounce = [0, 2, 3, 2][i]
        draw_ball(cr, 0, 31, 13, i * math.pi / 16, lw=1.6)
        cr.save()
        if flip:
            cr.scale(-1, 1)
        cr.translate(0, 2 - bounce)
        cr.scale(0.58, 0.58)
        up = 2.15 + 0.3 * math.sin(i * math.pi / 2)
        draw_char(cr, c, FORM3_VIEW[j], legs=(0.5, 0.5), arms=(up, up), face="joy", lw=3.6)
        cr.restore()
        # hearts floating up around the character
        for k in range(3):
            t = (i + k * 1.33) % 4 / 4.0
            x = [-36, 36, -28][k] * (1 if k != 2 else 1)
            y = 10 - 50 * t
            heart(cr, x if not flip else -x, y, 5 + 2 * (1 - t), lw=1.2)
    return render_sheet(4, 4, 109, 109, palette(c), f)


def make_all(out):
    write_bmp4(out("JIKI0.bmp"), cursor_sheet(), BALL_PAL)
    for c in (1, 2, 3):
        pal = palette(c)
        write_bmp4(out("JIKI%d.bmp" % c), roaming_sheet(c), pal)
        write_bmp4(out("JIKI1%d.bmp" % c), form1_sheet(c), pal)
        write_bmp4(out("JIKI2%d.bmp" % c), form2_sheet(c), pal)
        write_bmp4(out("JIKI3%d.bmp" % c), form3_sheet(c), pal)
