"""The four stamp shapes: two splats and two stars, black on white."""
import math
import random

import numpy as np

from bmpio import write_bmp1
from common import close_pinholes, surface, surface_rgba


def _circle(cr, x, y, r):
    cr.new_sub_path()
    cr.arc(x, y, r, 0, 2 * math.pi)
    cr.fill()


def _splat(cr, rng, cx, cy, r, lobes):
    """A round blot with bulging lobes, short runs and flung droplets."""
    _circle(cr, cx, cy, r)
    off = rng.uniform(0, 2 * math.pi)
    for k in range(lobes):
        a = off + 2 * math.pi * k / lobes + rng.uniform(-0.2, 0.2)
        d = r * rng.uniform(0.75, 0.95)
        _circle(cr, cx + d * math.cos(a), cy + d * math.sin(a), r * rng.uniform(0.3, 0.45))
    for k in range(rng.randint(5, 7)):
        a = off + rng.uniform(0, 2 * math.pi)
        d = rng.uniform(r * 1.25, 31)
        s = rng.uniform(2.0, 3.8)
        x, y = cx + d * math.cos(a), cy + d * math.sin(a)
        _circle(cr, x, y, s)
        if k % 2 == 0:     # a run joining the droplet to the blot
            cr.set_line_width(s * 1.2)
            cr.move_to(cx + r * 0.9 * math.cos(a), cy + r * 0.9 * math.sin(a))
            cr.line_to(x, y)
            cr.stroke()


def _star(cr, cx, cy, ro, ri, n, rot, round_=0.0):
    cr.set_line_join(1)  # round joins soften the points
    for k in range(2 * n):
        a = rot + k * math.pi / n
        r = ro if k % 2 == 0 else ri
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        if k == 0:
            cr.move_to(x, y)
        else:
            cr.line_to(x, y)
    cr.close_path()
    if round_:
        cr.set_line_width(round_)
        cr.fill_preserve()
        cr.stroke()
    else:
        cr.fill()


def make_yp():
    rng = random.Random(7)
    frames = []
    for f in range(4):
        s, cr = surface(71, 71)
        cr.set_source_rgb(0, 0, 0)
        if f == 0:
            _splat(cr, rng, 35.5, 35.5, 21, 9)
        elif f == 1:
            _star(cr, 35.5, 37, 33, 15, 5, -math.pi / 2, round_=4)
        elif f == 2:
            _splat(cr, rng, 35.5, 35.5, 19, 7)
        else:
            _star(cr, 35.5, 35.5, 33, 11, 4, math.pi / 4 * 0, round_=3)
            _star(cr, 35.5, 35.5, 21, 10, 4, math.pi / 4, round_=2)
        _, al = surface_rgba(s)
        frames.append(close_pinholes(np.where(al >= 128, 0, 1).astype(np.uint8), 1))
    return np.hstack(frames)


def make_all(out):
    write_bmp1(out("YP.bmp"), make_yp())
