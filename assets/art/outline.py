"""The window's outline: the union of boxes that make up the skin's shape."""
import numpy as np

W, H = 788, 567


def boxes():
    out = []

    def chamfer(l, t, w, h, above, below):
        out.append((l, t, w, h))
        for i in (1, 2, 3):
            if above:
                out.append((l + i, t - i, w - 2 * i, 1))
            if below:
                out.append((l + i, t + h - 1 + i, w - 2 * i, 1))

    chamfer(0, 3, 651, 561, True, True)        # main panel
    chamfer(657, 14, 131, 10, True, True)      # top bar
    chamfer(725, 3, 63, 11, True, False)       # top tab
    for i in range(1, 8):                       # slope bar -> tab
        out.append((717 + i, 11 - i, 8 - i, 1))
    out.append((704, 29, 37, 1))                # strip
    chamfer(657, 33, 131, 33, True, True)      # title plate
    out.append((684, 69, 77, 1))                # strip
    chamfer(657, 75, 131, 49, True, True)      # stage panel
    chamfer(708, 124, 80, 30, False, True)     # gauge panel
    for i in range(26):                         # slanted edge
        out.append((682 + i, 127 + i, 26 - i, 1))
    chamfer(657, 163, 131, 401, True, True)    # lower panel
    return out


def mask():
    m = np.zeros((H, W), bool)
    for (l, t, w, h) in boxes():
        m[max(t, 0):t + h, max(l, 0):l + w] = True
    return m


if __name__ == "__main__":
    b = boxes()
    print(len(b), "boxes")
