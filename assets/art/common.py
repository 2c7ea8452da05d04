"""Shared helpers: cairo surfaces to palette indices, fonts, paths."""
import math
import os

import cairo
import numpy as np
from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
RES = os.path.join(ROOT, "assets", "res")
CONTACT = os.path.join(ROOT, "assets", "contact")
ICON = os.path.join(ROOT, "assets", "icon")
FONTDIR = "/usr/share/fonts/truetype/dejavu"

WHITE = (255, 255, 255)


def font(name, size):
    return ImageFont.truetype(os.path.join(FONTDIR, name), size)


def hexc(s):
    s = s.lstrip("#")
    return tuple(int(s[i:i + 2], 16) for i in (0, 2, 4))


def rgb01(c):
    return (c[0] / 255.0, c[1] / 255.0, c[2] / 255.0)


def surface(w, h):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    return s, cairo.Context(s)


def surface_rgba(s):
    """Un-premultiplied RGBA float array of a cairo ARGB32 surface."""
    s.flush()
    w, h, st = s.get_width(), s.get_height(), s.get_stride()
    a = np.frombuffer(s.get_data(), np.uint8).reshape(h, st // 4, 4)[:, :w]
    b, g, r, al = [a[..., i].astype(np.float64) for i in range(4)]
    safe = np.where(al > 0, al, 1.0)
    rgb = np.stack([r, g, b], -1) * (255.0 / safe)[..., None]
    return np.clip(rgb, 0, 255), al


def nearest(rgb, palette, allowed=None):
    """Index of the nearest palette colour for every pixel (no dithering)."""
    pal = np.array(palette, np.float64)
    ids = np.arange(len(palette)) if allowed is None else np.array(allowed)
    d = ((rgb[..., None, :] - pal[ids][None, None]) ** 2).sum(-1)
    return ids[np.argmin(d, -1)]


def quantize_sprite(s, palette, white_index):
    """Cairo surface -> index array; alpha < 50 % becomes the white key,
    the rest maps to the nearest non-white palette colour."""
    rgb, al = surface_rgba(s)
    allowed = [i for i in range(len(palette)) if i != white_index]
    idx = nearest(rgb, palette, allowed)
    idx[al < 128] = white_index
    return idx


def indices_to_rgb(idx, palette):
    return np.array(palette, np.uint8)[idx]


def save_png(path, arr):
    Image.fromarray(np.asarray(arr, np.uint8)).save(path, optimize=False)


def rounded_rect(cr, x, y, w, h, r):
    cr.new_sub_path()
    cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    cr.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    cr.close_path()


def heart_path(cr, cx, cy, s):
    """Heart of roughly width 2s centred on (cx, cy), point down."""
    cr.move_to(cx, cy + s * 0.95)
    cr.curve_to(cx - s * 0.2, cy + s * 0.7, cx - s * 1.05, cy + s * 0.25, cx - s * 1.0, cy - s * 0.3)
    cr.curve_to(cx - s * 0.95, cy - s * 0.95, cx - s * 0.15, cy - s * 1.0, cx, cy - s * 0.45)
    cr.curve_to(cx + s * 0.15, cy - s * 1.0, cx + s * 0.95, cy - s * 0.95, cx + s * 1.0, cy - s * 0.3)
    cr.curve_to(cx + s * 1.05, cy + s * 0.25, cx + s * 0.2, cy + s * 0.7, cx, cy + s * 0.95)
    cr.close_path()


def text_mask(text, fnt, size=None, pad=2):
    """Antialiased coverage (0..1) of a text rendered with PIL."""
    l, t, r, b = fnt.getbbox(text)
    w, h = r - l + 2 * pad, b - t + 2 * pad
    im = Image.new("L", (w, h), 0)
    ImageDraw.Draw(im).text((pad - l, pad - t), text, font=fnt, fill=255)
    return np.asarray(im, np.float64) / 255.0


def close_pinholes(idx, white, limit=12):
    """Fill white areas that are enclosed by the sprite and smaller than
    `limit` pixels with their most common neighbouring colour: they are
    gaps the 50 % alpha cut opened between touching parts, not background."""
    h, w = idx.shape
    bg = idx == white
    seen = np.zeros_like(bg)
    for sy, sx in zip(*np.nonzero(bg)):
        if seen[sy, sx]:
            continue
        stack, comp, border = [(sy, sx)], [], False
        seen[sy, sx] = True
        while stack:
            y, x = stack.pop()
            comp.append((y, x))
            if y in (0, h - 1) or x in (0, w - 1):
                border = True
            for ny, nx in ((y + 1, x), (y - 1, x), (y, x + 1), (y, x - 1)):
                if 0 <= ny < h and 0 <= nx < w and bg[ny, nx] and not seen[ny, nx]:
                    seen[ny, nx] = True
                    stack.append((ny, nx))
        if border or len(comp) >= limit:
            continue
        counts = {}
        for y, x in comp:
            for ny, nx in ((y + 1, x), (y - 1, x), (y, x + 1), (y, x - 1)):
                if 0 <= ny < h and 0 <= nx < w and not bg[ny, nx]:
                    counts[idx[ny, nx]] = counts.get(idx[ny, nx], 0) + 1
        fill = max(sorted(counts), key=lambda k: counts[k])
        for y, x in comp:
            idx[y, x] = fill
    return idx
