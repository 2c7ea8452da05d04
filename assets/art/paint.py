"""Painting on palette-index arrays: crisp shapes, no antialiasing."""
import numpy as np
from PIL import Image, ImageDraw

from common import text_mask


class Canvas:
    def __init__(self, w, h, bg=0):
        self.a = np.full((h, w), bg, np.uint8)
        self.w, self.h = w, h

    def fill(self, x, y, w, h, i):
        self.a[max(y, 0):y + h, max(x, 0):x + w] = i

    def frame(self, x, y, w, h, i):
        self.fill(x, y, w, 1, i)
        self.fill(x, y + h - 1, w, 1, i)
        self.fill(x, y, 1, h, i)
        self.fill(x + w - 1, y, 1, h, i)

    def put(self, m, x, y, i):
        """Paint index i wherever boolean mask m is set, m's corner at (x, y)."""
        m = np.asarray(m, bool)
        h, w = m.shape
        x0, y0 = max(x, 0), max(y, 0)
        x1, y1 = min(x + w, self.w), min(y + h, self.h)
        if x1 <= x0 or y1 <= y0:
            return
        sub = m[y0 - y:y1 - y, x0 - x:x1 - x]
        self.a[y0:y1, x0:x1][sub] = i

    def shape(self, fn, i):
        """fn(draw) draws with fill 1 into a mask the canvas size."""
        im = Image.new("L", (self.w, self.h), 0)
        fn(ImageDraw.Draw(im))
        self.a[np.asarray(im) > 0] = i

    def poly(self, pts, i):
        self.shape(lambda d: d.polygon(pts, fill=1), i)

    def ellipse(self, box, i):
        self.shape(lambda d: d.ellipse(box, fill=1), i)

    def rrect(self, x, y, w, h, r, i):
        self.shape(lambda d: d.rounded_rectangle((x, y, x + w - 1, y + h - 1), r, fill=1), i)

    def line(self, pts, i, width=1):
        self.shape(lambda d: d.line(pts, fill=1, width=width), i)

    def text(self, x, y, s, fnt, fg, edge=None, thr=0.5, ethr=0.2, outline=None):
        """Rasterise a font: coverage >= thr gets fg, between ethr and thr
        gets edge; an optional 1-px outline colour around the glyphs."""
        cov = text_mask(s, fnt, pad=2)
        if outline is not None:
            m = cov >= thr
            o = np.zeros_like(m)
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    o |= np.roll(np.roll(m, dy, 0), dx, 1)
            self.put(o, x - 2, y - 2, outline)
        if edge is not None:
            self.put((cov >= ethr) & (cov < thr), x - 2, y - 2, edge)
        self.put(cov >= thr, x - 2, y - 2, fg)
        return cov.shape[1] - 4, cov.shape[0] - 4

    def sub(self, x, y, w, h):
        return self.a[y:y + h, x:x + w]


def text_size(s, fnt):
    l, t, r, b = fnt.getbbox(s)
    return r - l, b - t
