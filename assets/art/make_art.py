"""Generates every picture resource of the game, then the contact sheets."""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import hud  # noqa: E402
from bmpio import write_bmp4  # noqa: E402
from common import RES, save_png, indices_to_rgb  # noqa: E402


def out(name):
    return os.path.join(RES, name)


def main(which):
    os.makedirs(RES, exist_ok=True)
    made = {}
    if "hud" in which:
        b1 = hud.make_buhin()
        b2 = hud.make_buhin2()
        base = hud.make_base(b1, b2)
        write_bmp4(out("BUHIN.bmp"), b1, hud.PAL)
        write_bmp4(out("BUHIN2.bmp"), b2, hud.PAL)
        write_bmp4(out("BASE.bmp"), base, hud.PAL)
    if "sprites" in which:
        import sprites
        sprites.make_all(out)
    if "stamps" in which:
        import stamps
        stamps.make_all(out)
    if "pictures" in which:
        import pictures
        pictures.make_all(out)
    if "icon" in which:
        import icon
        icon.make_all()
    if "contact" in which:
        import contact
        contact.make_all()


if __name__ == "__main__":
    main(sys.argv[1:] or ["hud", "sprites", "stamps", "pictures", "icon", "contact"])
