#!/usr/bin/python3
"""The desktop icon in the remaining hicolor sizes, and the scalable one.

Writes assets/icon/hicolor/marovane-N.png for N in 16 22 24 64 128, drawn at each size by
assets/art/icon.py (which makes the 32, 48 and 256 pixel icons beside this script), and
assets/icon/marovane.svg, the dark spiked ball in the sprite's shape and colours. Needs
Debian's python3 with PIL, cairo and numpy. Two runs give byte-identical files.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "art"))

import icon  # noqa: E402
from sprites import BALL  # noqa: E402

SIZES = (16, 22, 24, 64, 128)


def hexrgb(c):
    return "#%02x%02x%02x" % c


def ball_svg():
    """The cursor ball as in sprites.draw_ball: 8 spikes around a shaded body."""
    cx = cy = 128.0
    r, phase, n = 66.0, 0.2, 8
    points = []
    for k in range(2 * n):
        a = phase + k * math.pi / n
        rr = r * 1.55 if k % 2 == 0 else r * 0.92
        points.append("%.1f,%.1f" % (cx + rr * math.cos(a), cy + rr * math.sin(a)))
    ink, body, mid, light = (hexrgb(c) for c in BALL)
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <title>Marovane</title>
  <defs>
    <radialGradient id="shade" gradientUnits="userSpaceOnUse" cx="{cx:.1f}" cy="{cy:.1f}"
        r="{r:.1f}" fx="{cx - r * 0.4:.1f}" fy="{cy - r * 0.45:.1f}">
      <stop offset="0" stop-color="{light}"/>
      <stop offset="0.3" stop-color="{mid}"/>
      <stop offset="0.65" stop-color="{body}"/>
      <stop offset="1" stop-color="{ink}"/>
    </radialGradient>
  </defs>
  <polygon points="{' '.join(points)}" fill="{body}" stroke="{ink}" stroke-width="6"
      stroke-linejoin="round"/>
  <circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r:.1f}" fill="url(#shade)" stroke="{ink}"
      stroke-width="6"/>
  <ellipse cx="{cx - r * 0.33:.1f}" cy="{cy - r * 0.37:.1f}" rx="{r * 0.23:.1f}"
      ry="{r * 0.17:.1f}" fill="{light}"/>
</svg>
"""

if __name__ == "__main__":
    out = os.path.join(HERE, "hicolor")
    os.makedirs(out, exist_ok=True)
    for n in SIZES:
        icon.render(n).save(os.path.join(out, "marovane-%d.png" % n), optimize=False)
    with open(os.path.join(HERE, "marovane.svg"), "w") as f:
        f.write(ball_svg())
