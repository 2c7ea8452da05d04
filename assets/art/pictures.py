"""The world pictures (A1 faded, A2 vivid), the scan panel picture and
the portrait strips.  All procedural with fixed seeds."""
import math
import random

import cairo
import numpy as np
from PIL import Image, ImageDraw, ImageFilter

from common import heart_path, rgb01

WW, WH = 1538, 686
A2X, A2Y, A2W, A2H = 280, 115, 1059, 571
SS = 2          # supersampling of the painted scene


def save_jpg(path, im):
    im.convert("RGB").save(path, "JPEG", quality=90, progressive=False,
                           optimize=False, subsampling=0)


def lerp(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


# ----------------------------------------------------------------- the scene
def ridge(rng, w, base, amp, waves):
    xs = np.arange(w + 1)
    y = np.full(w + 1, float(base))
    for _ in range(waves):
        f = rng.uniform(0.5, 3.5) * 2 * math.pi / w
        y += amp * rng.uniform(0.3, 1.0) * np.sin(xs * f + rng.uniform(0, 6.3))
    return y


def scene():
    """The festival valley in full colour, at world size."""
    rng = random.Random(2024)
    W, H = WW * SS, WH * SS
    ys = np.linspace(0, 1, H)[:, None]
    # sky: deep blue at the top to a warm glow at the horizon
    top, mid, low = np.array([62, 118, 222]), np.array([132, 190, 250]), np.array([255, 214, 170])
    t = np.clip(ys / 0.5, 0, 1)
    sky = np.where(t < 0.6, top + (mid - top) * (t / 0.6), mid + (low - mid) * ((t - 0.6) / 0.4))
    img = np.broadcast_to(sky[:, None, :] if sky.ndim == 2 else sky, (H, 1, 3))
    img = np.repeat(img.reshape(H, 1, 3), W, 1).astype(np.uint8)
    im = Image.fromarray(img)
    d = ImageDraw.Draw(im)
    S = SS

    # sun with a soft glow
    sx, sy = 1130 * S, 150 * S
    for k in range(12, 0, -1):
        r = (60 + 10 * k) * S
        c = lerp((255, 240, 180), (170, 210, 250), k / 12)
        d.ellipse((sx - r, sy - r, sx + r, sy + r), fill=c)
    d.ellipse((sx - 55 * S, sy - 55 * S, sx + 55 * S, sy + 55 * S), fill=(255, 232, 90))
    d.ellipse((sx - 45 * S, sy - 45 * S, sx + 45 * S, sy + 45 * S), fill=(255, 246, 150))

    # rainbow
    rb = [(240, 60, 70), (255, 150, 50), (255, 225, 70), (90, 200, 90), (70, 150, 235),
          (110, 90, 210), (170, 90, 200)]
    cx, cy = 620 * S, 560 * S
    over = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    od = ImageDraw.Draw(over)
    for k, c in enumerate(rb):
        r = (470 - 13 * k) * S
        od.ellipse((cx - r, cy - r, cx + r, cy + r), outline=c + (150,), width=13 * S)
    im.paste(over, (0, 0), over)
    d = ImageDraw.Draw(im)

    # clouds
    for k in range(9):
        x = rng.uniform(0, WW) * S
        y = rng.uniform(40, 240) * S
        for j in range(6):
            rx = rng.uniform(30, 60) * S
            ry = rx * 0.6
            ox = rng.uniform(-70, 70) * S
            oy = rng.uniform(-15, 10) * S
            d.ellipse((x + ox - rx, y + oy - ry, x + ox + rx, y + oy + ry), fill=(250, 250, 255))
        d.ellipse((x - 80 * S, y + 2 * S, x + 80 * S, y + 22 * S), fill=(226, 232, 248))

    # balloons
    for k, (bx, by, br, cols) in enumerate([
            (420, 160, 34, [(240, 70, 90), (255, 210, 60)]),
            (880, 95, 26, [(80, 170, 240), (255, 255, 250)]),
            (1320, 230, 30, [(150, 90, 220), (90, 220, 170)]),
            (640, 250, 20, [(255, 140, 40), (250, 90, 160)])]):
        bx, by, br = bx * S, by * S, br * S
        for j in range(6):
            c = cols[j % 2]
            w = br * (1 - j / 6.0)
            d.ellipse((bx - w, by - br, bx + w, by + br * 1.1), fill=c)
        d.polygon([(bx - br * 0.55, by + br * 0.9), (bx + br * 0.55, by + br * 0.9),
                   (bx + br * 0.25, by + br * 1.35), (bx - br * 0.25, by + br * 1.35)], fill=cols[0])
        d.line([(bx - br * 0.25, by + br * 1.35), (bx - br * 0.2, by + br * 1.6)], fill=(90, 60, 40), width=S)
        d.line([(bx + br * 0.25, by + br * 1.35), (bx + br * 0.2, by + br * 1.6)], fill=(90, 60, 40), width=S)
        d.rectangle((bx - br * 0.22, by + br * 1.6, bx + br * 0.22, by + br * 1.85), fill=(150, 90, 50))

    # kites tugging on their strings
    for (kx, ky, kc) in ((250, 120, (255, 90, 120)), (1460, 90, (90, 200, 255)), (760, 60, (255, 200, 60))):
        k = [(kx * S, (ky - 22) * S), ((kx + 16) * S, ky * S), (kx * S, (ky + 26) * S), ((kx - 16) * S, ky * S)]
        d.polygon(k, fill=kc)
        d.line([k[0], k[2]], fill=(255, 255, 240), width=S)
        d.line([k[1], k[3]], fill=(255, 255, 240), width=S)
        tail = [(kx + 8 * math.sin(t / 2.0) + 0, ky + 26 + 9 * t) for t in range(10)]
        d.line([(x * S, y * S) for x, y in tail], fill=(120, 80, 60), width=S)
        for t in (3, 6, 9):
            x, y = tail[t]
            d.polygon([((x - 5) * S, (y - 3) * S), ((x + 5) * S, (y - 3) * S), (x * S, (y + 3) * S)],
                      fill=rb[t % 7])

    # mountains: overlapping peaks, lit from the left, snow on the tops
    peaks = [(rng.uniform(-50, WW + 50), rng.uniform(105, 185), rng.uniform(140, 240)) for _ in range(13)]
    peaks.sort(key=lambda p: -p[1])
    base = 410
    foot = ridge(random.Random(77), WW, 330, 12, 3)
    d.polygon([(i * S, foot[i] * S) for i in range(0, WW + 1, 4)] + [(W, base * S), (0, base * S)],
              fill=(136, 126, 204))
    for (px, ph, pw) in peaks:
        top = base - ph
        shade = lerp((118, 108, 190), (150, 140, 214), (185 - ph) / 80.0)
        light = lerp(shade, (214, 206, 246), 0.45)
        d.polygon([((px - pw) * S, base * S), (px * S, top * S), ((px + pw) * S, base * S)], fill=shade)
        d.polygon([((px - pw) * S, base * S), (px * S, top * S), ((px - pw * 0.15) * S, base * S)], fill=light)
        sh = ph * 0.28
        d.polygon([((px - pw * sh / ph) * S, (top + sh) * S), (px * S, top * S),
                   ((px + pw * sh / ph) * S, (top + sh) * S),
                   ((px + pw * sh / ph * 0.4) * S, (top + sh * 0.75) * S),
                   ((px) * S, (top + sh * 1.05) * S),
                   ((px - pw * sh / ph * 0.5) * S, (top + sh * 0.8) * S)], fill=(250, 250, 255))

    # bands of hills, each with a sunny rim
    layers = [
        (392, 26, (84, 172, 112), (130, 204, 128)),
        (468, 28, (64, 174, 84), (124, 210, 96)),
        (575, 22, (44, 146, 62), (96, 194, 74)),
    ]
    ridges = []
    for (base, amp, dark, light) in layers:
        y = ridge(rng, WW, base, amp, 4)
        ridges.append(y)
        pts = [(i * S, y[i] * S) for i in range(0, WW + 1, 4)] + [(W, H), (0, H)]
        d.polygon(pts, fill=dark)
        pts2 = [(i * S, (y[i] + 5) * S) for i in range(0, WW + 1, 4)]
        pts2 += [(i * S, (y[i] + 24) * S) for i in range(WW, -1, -4)]
        d.polygon(pts2, fill=light)
        # stripes of fields on the hill
        for k in range(10):
            x0 = rng.uniform(0, WW)
            wv = rng.uniform(60, 160)
            c = lerp(dark, [(230, 210, 90), (160, 220, 110), (240, 170, 90)][k % 3], 0.35)
            pts3 = [(i * S, (y[int(i)] + 30 + 6 * (k % 3)) * S) for i in np.linspace(x0, min(x0 + wv, WW), 8)]
            pts3 += [(i * S, (y[int(i)] + 44 + 6 * (k % 3)) * S) for i in np.linspace(min(x0 + wv, WW), x0, 8)]
            d.polygon(pts3, fill=c)

    # a river winding down through the valley
    def river_x(yy):
        t = (yy - 380) / (WH - 380)
        return 760 + 120 * math.sin(t * 5) + 60 * t, 6 + 74 * t
    pts_l, pts_r = [], []
    for yy in range(380, WH + 7, 6):
        x, w = river_x(yy)
        pts_l.append(((x - w) * S, yy * S))
        pts_r.append(((x + w) * S, yy * S))
    d.polygon(pts_l + pts_r[::-1], fill=(232, 214, 150))   # sandy banks
    pts_l, pts_r = [], []
    for yy in range(380, WH + 7, 6):
        x, w = river_x(yy)
        pts_l.append(((x - w * 0.82) * S, yy * S))
        pts_r.append(((x + w * 0.82) * S, yy * S))
    d.polygon(pts_l + pts_r[::-1], fill=(70, 150, 230))
    for k in range(60):
        yy = rng.uniform(400, WH)
        x, w = river_x(yy)
        x += rng.uniform(-0.6, 0.6) * w
        d.line([((x - 3 - w * 0.1) * S, yy * S), ((x + 3 + w * 0.1) * S, yy * S)],
               fill=(200, 235, 255), width=2 * S)

    # props sorted back to front: trees, houses, the big tent
    props = []
    for li, yline in enumerate(ridges):
        for k in range(40 - 8 * li):
            x = rng.uniform(0, WW)
            y = yline[int(x)] + rng.uniform(6, 40)
            rx, rw = river_x(y)
            if abs(x - rx) < rw + 14:
                continue
            props.append((y, "tree", x, (14 + 7 * li) * rng.uniform(0.8, 1.3), k))
    for k in range(16):
        x = rng.uniform(340, 1300)
        y = ridges[1][int(x)] + rng.uniform(14, 60)
        rx, rw = river_x(y)
        if abs(x - rx) < rw + 40:
            continue
        props.append((y, "house", x, rng.uniform(30, 44), k))
    props.append((ridges[1][1020] + 70, "tent", 1020, 70, 0))
    props.append((ridges[1][520] + 60, "wheel", 520, 64, 0))
    props.sort(key=lambda p: p[0])
    roofs = [(220, 60, 60), (240, 130, 40), (70, 110, 210), (200, 70, 150), (230, 180, 40)]
    walls = [(250, 240, 220), (255, 225, 190), (240, 240, 250), (255, 235, 200)]
    for (y, kind, x, s, k) in props:
        if kind == "tree":
            d.rectangle(((x - s * 0.15) * S, (y - s * 0.2) * S, (x + s * 0.15) * S, (y + s * 0.6) * S),
                        fill=(110, 70, 40))
            g = [(40, 130, 50), (60, 160, 60), (90, 180, 60), (30, 110, 70), (120, 170, 50)][k % 5]
            if k % 7 == 3:   # a blossom tree now and then
                g = (250, 160, 200)
            d.ellipse(((x - s) * S, (y - s * 1.6) * S, (x + s) * S, (y + s * 0.1) * S), fill=g)
            d.ellipse(((x - s * 0.65) * S, (y - s * 1.45) * S, (x + s * 0.1) * S, (y - s * 0.75) * S),
                      fill=lerp(g, (230, 255, 160), 0.35))
            if k % 4 == 1:   # fruit
                for j in range(4):
                    fx = x + s * 0.6 * math.cos(j * 1.9)
                    fy = y - s * 0.7 + s * 0.4 * math.sin(j * 1.9)
                    d.ellipse(((fx - 2.5) * S, (fy - 2.5) * S, (fx + 2.5) * S, (fy + 2.5) * S),
                              fill=(240, 60, 60) if g != (250, 160, 200) else (255, 255, 240))
        elif kind == "house":
            w, h = s, s * 0.75
            wc, rc = walls[k % 4], roofs[k % 5]
            d.rectangle(((x - w / 2) * S, (y - h) * S, (x + w / 2) * S, y * S), fill=wc)
            d.rectangle(((x + w / 2 - 3) * S, (y - h) * S, (x + w / 2) * S, y * S),
                        fill=lerp(wc, (150, 130, 120), 0.4))
            d.polygon([((x - w / 2 - 5) * S, (y - h) * S), ((x + w / 2 + 5) * S, (y - h) * S),
                       (x * S, (y - h - s * 0.55) * S)], fill=rc)
            d.rectangle(((x - 4) * S, (y - 13) * S, (x + 4) * S, y * S), fill=(130, 80, 50))
            d.rectangle(((x + w / 4 - 4) * S, (y - h + 6) * S, (x + w / 4 + 3) * S, (y - h + 13) * S),
                        fill=(255, 220, 120))
            d.rectangle(((x - w / 4 - 4) * S, (y - h + 6) * S, (x - w / 4 + 3) * S, (y - h + 13) * S),
                        fill=(255, 220, 120))
        elif kind == "tent":
            w, h = s * 1.6, s
            for j in range(8):      # striped canvas
                x0 = x - w / 2 + w * j / 8
                x1 = x - w / 2 + w * (j + 1) / 8
                c = (240, 70, 110) if j % 2 == 0 else (255, 246, 236)
                d.polygon([(x0 * S, y * S), (x1 * S, y * S),
                           ((x + (x1 - x) * 0.18) * S, (y - h) * S),
                           ((x + (x0 - x) * 0.18) * S, (y - h) * S)], fill=c)
            d.polygon([((x - w * 0.09 - 4) * S, (y - h) * S), ((x + w * 0.09 + 4) * S, (y - h) * S),
                       (x * S, (y - h - 36) * S)], fill=(250, 200, 60))
            d.line([(x * S, (y - h - 36) * S), (x * S, (y - h - 58) * S)], fill=(120, 80, 60), width=2 * S)
            d.polygon([(x * S, (y - h - 58) * S), ((x + 22) * S, (y - h - 52) * S), (x * S, (y - h - 46) * S)],
                      fill=(80, 160, 240))
            d.polygon([((x - 12) * S, y * S), ((x + 12) * S, y * S), (x * S, (y - 30) * S)], fill=(120, 40, 70))
        elif kind == "wheel":   # a big wheel of little coloured cars
            r = s
            cy = y - r - 16
            d.polygon([((x - 30) * S, y * S), ((x + 30) * S, y * S), (x * S, cy * S)], fill=(150, 110, 200))
            d.ellipse(((x - r) * S, (cy - r) * S, (x + r) * S, (cy + r) * S), outline=(250, 240, 250), width=3 * S)
            for j in range(12):
                a = j * math.pi / 6
                ex, ey = x + r * math.cos(a), cy + r * math.sin(a)
                d.line([(x * S, cy * S), (ex * S, ey * S)], fill=(250, 240, 250), width=S)
                d.rectangle(((ex - 6) * S, (ey + 1) * S, (ex + 6) * S, (ey + 11) * S), fill=rb[j % 7])
            d.ellipse(((x - 6) * S, (cy - 6) * S, (x + 6) * S, (cy + 6) * S), fill=(255, 210, 60))

    # bunting and paper lanterns strung over the valley
    for n_line, (x0, y0, x1, y1) in enumerate([(300, 330, 760, 360), (800, 350, 1330, 320),
                                              (420, 490, 1180, 505)]):
        n = 24
        pts = []
        for k in range(n + 1):
            t = k / n
            x = x0 + (x1 - x0) * t
            y = y0 + (y1 - y0) * t + 40 * math.sin(math.pi * t)
            pts.append((x, y))
        for (px, py) in (pts[0], pts[-1]):
            d.rectangle(((px - 2) * S, py * S, (px + 2) * S, (py + 120) * S), fill=(130, 90, 60))
        d.line([(x * S, y * S) for x, y in pts], fill=(90, 60, 50), width=S * 2)
        for k in range(n):
            (xa, ya), (xb, yb) = pts[k], pts[k + 1]
            if n_line == 2 and k % 3 == 1:    # a lantern
                cx, cy = (xa + xb) / 2, (ya + yb) / 2 + 12
                d.ellipse(((cx - 8) * S, (cy - 10) * S, (cx + 8) * S, (cy + 10) * S), fill=(255, 120, 60))
                d.ellipse(((cx - 4) * S, (cy - 7) * S, (cx + 3) * S, (cy + 4) * S), fill=(255, 220, 120))
                d.rectangle(((cx - 4) * S, (cy - 12) * S, (cx + 4) * S, (cy - 9) * S), fill=(90, 60, 50))
                continue
            c = rb[k % len(rb)]
            d.polygon([(xa * S, ya * S), (xb * S, yb * S), ((xa + xb) / 2 * S, ((ya + yb) / 2 + 18) * S)], fill=c)

    # the flower meadow in front
    flow = [(250, 60, 90), (255, 210, 50), (250, 120, 200), (255, 255, 250), (160, 90, 230),
            (255, 140, 40), (90, 180, 255)]
    y4 = ridges[2]
    for k in range(2600):
        x = rng.uniform(0, WW)
        y = rng.uniform(y4[int(x)] + 10, WH + 10)
        rx, rw = river_x(y)
        if abs(x - rx) < rw * 0.85:
            continue
        s = max(2.0, 2 + 5 * (y - 560) / 130)
        c = flow[k % len(flow)]
        if k % 5 == 0:   # a stem and leaf under the bigger blooms
            d.line([(x * S, y * S), (x * S, (y + s * 2.2) * S)], fill=(40, 120, 50), width=S)
        d.ellipse(((x - s) * S, (y - s) * S, (x + s) * S, (y + s) * S), fill=c)
        d.ellipse(((x - s * 0.35) * S, (y - s * 0.35) * S, (x + s * 0.35) * S, (y + s * 0.35) * S),
                  fill=(255, 230, 80) if c != (255, 210, 50) else (220, 110, 30))
    # butterflies
    for k in range(14):
        x, y = rng.uniform(300, 1330), rng.uniform(520, 660)
        c = rb[k % 7]
        d.ellipse(((x - 7) * S, (y - 5) * S, (x - 1) * S, (y + 3) * S), fill=c)
        d.ellipse(((x + 1) * S, (y - 5) * S, (x + 7) * S, (y + 3) * S), fill=c)
        d.line([(x * S, (y - 4) * S), (x * S, (y + 4) * S)], fill=(60, 40, 40), width=S)
    im = picnic(im, S)
    d = ImageDraw.Draw(im)
    # grass blades in the very front
    for k in range(900):
        x = rng.uniform(0, WW)
        y = rng.uniform(640, WH + 6)
        if ((x - 1110) / 135.0) ** 2 + ((y - 660) / 46.0) ** 2 < 1:
            continue    # not through the picnic blanket
        d.line([(x * S, y * S), ((x + rng.uniform(-4, 4)) * S, (y - rng.uniform(8, 16)) * S)],
               fill=(50, 150, 60), width=S)

    im = im.resize((WW, WH), Image.LANCZOS)
    # a little canvas grain
    a = np.asarray(im).astype(np.float64)
    nrng = np.random.default_rng(11)
    a += nrng.normal(0, 3.0, a.shape[:2])[..., None]
    return Image.fromarray(np.clip(a, 0, 255).astype(np.uint8))


def picnic(im, S):
    """The three friends having a picnic in the meadow, right of the river."""
    import sprites
    W, H = im.size
    x0, y0, w, h = 960, 560, 300, 126
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w * S, h * S)
    cr = cairo.Context(surf)
    cr.scale(S, S)
    # checked blanket seen in perspective
    cr.save()
    cr.translate(150, 100)
    cr.scale(1.0, 0.32)
    cr.arc(0, 0, 130, 0, 2 * math.pi)
    cr.restore()
    cr.set_source_rgb(0.93, 0.22, 0.3)
    cr.fill_preserve()
    cr.save()
    cr.clip()
    cr.set_source_rgb(1.0, 0.97, 0.93)
    for k in range(-14, 15, 2):
        cr.move_to(150 + k * 10 - 40, 60)
        cr.line_to(150 + k * 10 + 40, 140)
        cr.line_to(150 + k * 10 + 50, 140)
        cr.line_to(150 + k * 10 - 30, 60)
        cr.close_path()
    cr.fill()
    cr.restore()
    # the friends, sitting round the basket
    for (c, x, view, flip) in ((1, 62, "right", False), (2, 240, "right", True), (3, 150, "front", False)):
        cr.save()
        cr.translate(x, 80 if c != 3 else 70)
        if flip:
            cr.scale(-1, 1)
        cr.scale(0.62, 0.62)
        sprites.draw_char(cr, c, view, legs=(0.6, 0.6), arms=(0.6, 0.9), face="happy", lw=3.2)
        cr.restore()
    # basket and a plate of berries
    cr.rectangle(178, 92, 34, 20)
    cr.set_source_rgb(0.78, 0.52, 0.25)
    cr.fill()
    cr.arc(195, 94, 15, math.pi, 2 * math.pi)
    cr.set_source_rgb(0.55, 0.34, 0.15)
    cr.set_line_width(3)
    cr.stroke()
    for k in range(5):
        cr.arc(96 + 4 * k, 108 - (k % 2) * 3, 3, 0, 2 * math.pi)
        cr.set_source_rgb(0.85, 0.1, 0.25) if k % 2 else cr.set_source_rgb(0.35, 0.2, 0.7)
        cr.fill()
    surf.flush()
    a = np.frombuffer(surf.get_data(), np.uint8).reshape(h * S, surf.get_stride() // 4, 4)[:, :w * S]
    al = a[..., 3:4].astype(np.float64)
    rgb = np.where(al > 0, a[..., [2, 1, 0]] * 255.0 / np.maximum(al, 1), 0)
    layer = Image.fromarray(np.concatenate([np.clip(rgb, 0, 255), al], -1).astype(np.uint8), "RGBA")
    base = im.convert("RGBA")
    base.alpha_composite(layer, (x0 * S, y0 * S))
    return base.convert("RGB")


def faded(vivid):
    """The dusty wall: the same scene as a pale grey sketch on plaster."""
    a = np.asarray(vivid).astype(np.float64)
    lum = a @ np.array([0.3, 0.59, 0.11])
    # soften and flatten the picture
    lum = np.asarray(Image.fromarray(lum.astype(np.uint8)).filter(ImageFilter.GaussianBlur(1.2)),
                     np.float64)
    edges = np.asarray(Image.fromarray(lum.astype(np.uint8)).filter(ImageFilter.FIND_EDGES),
                       np.float64)
    g = 172 + (lum - 150) * 0.48 - edges * 0.6
    rng = np.random.default_rng(5)
    # plaster blotches and dust
    blot = rng.normal(0, 1, (WH // 48 + 2, WW // 48 + 2))
    blot = np.asarray(Image.fromarray(((blot * 30) + 128).clip(0, 255).astype(np.uint8))
                      .resize((WW, WH), Image.BICUBIC), np.float64) - 128
    g += blot * 0.4 + rng.normal(0, 3.0, g.shape)
    out = np.stack([g * 1.02 + 4, g * 0.99 + 2, g * 0.93 - 2], -1)
    im = Image.fromarray(np.clip(out, 0, 255).astype(np.uint8))
    d = ImageDraw.Draw(im)
    prng = random.Random(99)
    # hairline cracks in the old wall
    for k in range(7):
        x, y = prng.uniform(0, WW), prng.uniform(0, WH)
        ang = prng.uniform(0, 2 * math.pi)
        pts = [(x, y)]
        for j in range(prng.randint(6, 14)):
            ang += prng.uniform(-0.6, 0.6)
            x += 9 * math.cos(ang)
            y += 9 * math.sin(ang)
            pts.append((x, y))
        d.line(pts, fill=(150, 144, 136), width=1)
    # vignette: darker at the edges, like an old print
    yy, xx = np.mgrid[0:WH, 0:WW]
    v = 1 - 0.18 * (((xx - WW / 2) / (WW / 2)) ** 2 + ((yy - WH / 2) / (WH / 2)) ** 2)
    a = np.asarray(im).astype(np.float64) * v[..., None]
    return Image.fromarray(np.clip(a, 0, 255).astype(np.uint8))


# ----------------------------------------------------------------- scan panel
TEAL = (16, 48, 50)
MINT = (70, 226, 186)


def scan_picture():
    s = cairo.ImageSurface(cairo.FORMAT_RGB24, 91, 112)
    cr = cairo.Context(s)
    cr.set_source_rgb(*rgb01(TEAL))
    cr.paint()
    cr.set_line_width(1)
    # grid
    cr.set_source_rgb(*rgb01((28, 76, 76)))
    for x in range(3, 91, 8):
        cr.move_to(x + 0.5, 0)
        cr.line_to(x + 0.5, 112)
    for y in range(4, 112, 8):
        cr.move_to(0, y + 0.5)
        cr.line_to(91, y + 0.5)
    cr.stroke()
    # left: a round radar with a sweep
    cr.set_source_rgb(*rgb01(MINT))
    for r in (12, 8, 4):
        cr.arc(16, 22, r, 0, 2 * math.pi)
        cr.stroke()
    cr.move_to(16, 22)
    cr.line_to(16 + 12 * math.cos(-0.8), 22 + 12 * math.sin(-0.8))
    cr.stroke()
    for (x, y) in ((10, 18), (21, 27)):
        heart_path(cr, x, y, 2.2)
        cr.set_source_rgb(1.0, 0.35, 0.55)
        cr.fill()
    # left: level bars
    cr.set_source_rgb(*rgb01(MINT))
    for k, h in enumerate((30, 44, 22, 52, 38)):
        cr.rectangle(5 + k * 5, 104 - h, 3, h)
        cr.fill()
    # right: a scale with ticks and hearts
    for y in range(42, 106, 4):
        w = 6 if y % 16 == 10 else 3
        cr.rectangle(62, y, w, 1)
        cr.fill()
    for k, y in enumerate((46, 62, 78, 94)):
        heart_path(cr, 78, y, 3.0 + 0.6 * (3 - k))
        c = [(1.0, 0.1, 0.35), (1.0, 0.45, 0.65), (0.95, 0.7, 0.8), (0.5, 0.8, 0.75)][k]
        cr.set_source_rgb(*c)
        cr.fill()
    # right: heartbeat trace
    cr.set_source_rgb(*rgb01(MINT))
    cr.move_to(60, 20)
    for x, y in ((66, 20), (68, 14), (71, 28), (74, 8), (77, 24), (79, 20), (89, 20)):
        cr.line_to(x, y)
    cr.stroke()
    # the middle column (33..57) is the portrait's window: a frame round it
    cr.set_source_rgb(*rgb01((8, 26, 28)))
    cr.rectangle(31, 0, 29, 112)
    cr.fill()
    cr.set_source_rgb(*rgb01(MINT))
    cr.rectangle(31.5, 0.5, 28, 111)
    cr.stroke()
    s.flush()
    return _surface_to_image(s)


def _surface_to_image(s):
    w, h, st = s.get_width(), s.get_height(), s.get_stride()
    a = np.frombuffer(s.get_data(), np.uint8).reshape(h, st // 4, 4)[:, :w]
    return Image.fromarray(np.ascontiguousarray(a[..., [2, 1, 0]]))


def portrait_frame(cr, mood, frame, scored):
    """One 25x112 strip: a little mood face over a heart-level tube."""
    cr.set_source_rgb(*rgb01((8, 26, 28)))
    cr.paint()
    bounce = [0, -1, -2, -1][frame] * (1 + (mood >= 2))
    fx, fy = 12.5, 14 + bounce
    # face
    face_c = [(200, 220, 255), (255, 220, 200), (255, 200, 215), (255, 170, 200)][mood]
    cr.arc(fx, fy, 10, 0, 2 * math.pi)
    cr.set_source_rgb(*rgb01(face_c))
    cr.fill_preserve()
    cr.set_source_rgb(*rgb01((60, 30, 60)))
    cr.set_line_width(1.2)
    cr.stroke()
    ink = (40, 20, 40)
    cr.set_source_rgb(*rgb01(ink))
    blink = mood == 0 and frame == 2
    for ex in (fx - 4, fx + 4):
        if mood == 3:
            heart_path(cr, ex, fy - 1.5, 2.6)
            cr.set_source_rgb(0.95, 0.1, 0.35)
            cr.fill()
        elif mood == 2 or blink:
            cr.set_source_rgb(*rgb01(ink))
            cr.move_to(ex - 2.2, fy - 1)
            cr.curve_to(ex - 1, fy - 3.5, ex + 1, fy - 3.5, ex + 2.2, fy - 1)
            cr.set_line_width(1.3)
            cr.stroke()
        else:
            cr.set_source_rgb(*rgb01(ink))
            cr.arc(ex, fy - 1.5, 1.6 if mood == 0 else 2.0, 0, 2 * math.pi)
            cr.fill()
    # cheeks
    if mood >= 1:
        cr.set_source_rgb(1.0, 0.5, 0.62)
        for ex in (fx - 6.5, fx + 6.5):
            cr.arc(ex, fy + 2.5, 1.6, 0, 2 * math.pi)
            cr.fill()
    # mouth
    cr.set_source_rgb(*rgb01(ink))
    if mood <= 1:
        cr.move_to(fx - 3, fy + 3)
        cr.curve_to(fx - 1, fy + 5 + mood, fx + 1, fy + 5 + mood, fx + 3, fy + 3)
        cr.set_line_width(1.2)
        cr.stroke()
    else:
        cr.move_to(fx - 4, fy + 2.5)
        cr.curve_to(fx - 2, fy + 8, fx + 2, fy + 8, fx + 4, fy + 2.5)
        cr.close_path()
        cr.set_source_rgb(0.75, 0.1, 0.3)
        cr.fill()
    if scored:   # a little gold star badge once the friend has points
        cr.set_source_rgb(1.0, 0.84, 0.2)
        sx, sy = fx + 8, fy - 8
        for k in range(10):
            a = -math.pi / 2 + k * math.pi / 5
            r = 3.6 if k % 2 == 0 else 1.5
            (cr.move_to if k == 0 else cr.line_to)(sx + r * math.cos(a), sy + r * math.sin(a))
        cr.close_path()
        cr.fill()
    # tube
    tx, ty, tw, th = 7, 30, 11, 76
    cr.set_source_rgb(*rgb01((20, 50, 54)))
    cr.rectangle(tx, ty, tw, th)
    cr.fill()
    level = [0.28, 0.5, 0.74, 0.96][mood]
    wobble = [0, 1, 0, -1][frame]
    lh = th * level + wobble
    liq = [(90, 160, 240), (200, 120, 220), (250, 90, 160), (255, 40, 100)][mood]
    cr.set_source_rgb(*rgb01(liq))
    cr.rectangle(tx, ty + th - lh, tw, lh)
    cr.fill()
    # rising bubbles / hearts in the liquid
    for k in range(2 + mood):
        yb = ty + th - ((frame * 6 + k * 17 + mood * 5) % max(int(lh), 8))
        xb = tx + 3 + (k * 4) % 6
        if yb < ty + th - lh + 2:
            continue
        if mood >= 2:
            heart_path(cr, xb + 1, yb, 1.8)
            cr.set_source_rgb(1.0, 0.85, 0.9)
            cr.fill()
        else:
            cr.arc(xb + 1, yb, 1.2, 0, 2 * math.pi)
            cr.set_source_rgb(0.85, 0.95, 1.0)
            cr.fill()
    cr.set_source_rgb(*rgb01(MINT))
    cr.set_line_width(1)
    cr.rectangle(tx - 0.5, ty - 0.5, tw + 1, th + 1)
    cr.stroke()
    # scale marks
    for k in range(1, 4):
        y = ty + th * k / 4
        cr.move_to(tx + tw + 1, y + 0.5)
        cr.line_to(tx + tw + 4, y + 0.5)
    cr.stroke()
    if scored:
        for k in range(3):
            y = ty + 8 + ((frame * 9 + k * 25) % 60)
            cr.set_source_rgb(1.0, 0.84, 0.2)
            cr.rectangle(2, y, 2, 2)
            cr.fill()
            cr.rectangle(21, y + 12, 2, 2)
            cr.fill()


def portrait_sheet():
    s = cairo.ImageSurface(cairo.FORMAT_RGB24, 400, 224)
    for row in (0, 1):
        for mood in range(4):
            for f in range(4):
                sub = s.create_for_rectangle(100 * mood + 25 * f, 112 * row, 25, 112)
                cr = cairo.Context(sub)
                portrait_frame(cr, mood, f, row == 1)
    s.flush()
    return _surface_to_image(s)


_cache = {}


def world_pair():
    if "w" not in _cache:
        v = scene()
        _cache["w"] = (faded(v), v.crop((A2X, A2Y, A2X + A2W, A2Y + A2H)))
    return _cache["w"]


def make_all(out):
    a1, a2 = world_pair()
    save_jpg(out("A1.jpg"), a1)
    save_jpg(out("A2.jpg"), a2)
    save_jpg(out("PENIS.jpg"), scan_picture())
    save_jpg(out("PENIA.jpg"), portrait_sheet())
