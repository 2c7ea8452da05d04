"""The application icon: the pink friend riding the spiked ball."""
import math
import os

import cairo
import numpy as np
from PIL import Image

import sprites
from common import ICON, heart_path, rounded_rect


def render(size):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    cr = cairo.Context(s)
    k = size / 256.0
    cr.scale(k, k)
    rounded_rect(cr, 8, 8, 240, 240, 44)
    g = cairo.LinearGradient(0, 8, 0, 248)
    g.add_color_stop_rgb(0, 0.45, 0.62, 0.98)
    g.add_color_stop_rgb(1, 0.98, 0.62, 0.78)
    cr.set_source(g)
    cr.fill_preserve()
    cr.set_source_rgb(0.16, 0.14, 0.28)
    cr.set_line_width(8)
    cr.stroke()
    for (x, y, r, col) in ((54, 64, 18, (1, 0.2, 0.42)), (204, 84, 14, (1, 0.85, 0.3)),
                           (196, 190, 12, (0.4, 0.7, 1))):
        heart_path(cr, x, y, r)
        cr.set_source_rgb(*col)
        cr.fill()
    sprites.draw_ball(cr, 128, 178, 40, 0.2, lw=4)
    cr.save()
    cr.translate(128, 104)
    cr.scale(1.15, 1.15)
    sprites.draw_char(cr, 2, "front", legs=(0.4, 0.4), arms=(2.4, 2.4), face="joy", lw=4.5)
    cr.restore()
    s.flush()
    w, h, st = s.get_width(), s.get_height(), s.get_stride()
    a = np.frombuffer(s.get_data(), np.uint8).reshape(h, st // 4, 4)[:, :w].astype(np.float64)
    al = a[..., 3:4]
    rgb = np.where(al > 0, a[..., [2, 1, 0]] * 255.0 / np.maximum(al, 1), 0)
    out = np.concatenate([np.clip(rgb, 0, 255), al], -1).astype(np.uint8)
    return Image.fromarray(out, "RGBA")


def make_all():
    os.makedirs(ICON, exist_ok=True)
    big = render(256)
    big.save(os.path.join(ICON, "marovane.png"), optimize=False)
    for n in (48, 32):
        render(n).save(os.path.join(ICON, "marovane-%d.png" % n), optimize=False)
