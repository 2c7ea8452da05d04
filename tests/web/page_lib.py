"""What the page's checks (page_test.py) and measurements (page_measure.py) share: the page in
one browser tab, driven through the DevTools protocol, and the game's places on it."""
import base64
import json
import re
import struct
import time
import zlib

RECORDS_KEY = "marovane/Sarn_sys.ini"
W, H = 788, 567
VIEW = (4, 4, 643, 559)          # the view onto the world: x, y, w, h
CLOSE_BOX = (774, 13)
TITLE_PLATE = (720, 50)
DRAG_SPOT = (2, 300)             # the frame left of the view
OUTSIDE = (700, 5)               # above the top bar: outside the outline
PRESS_DRAG = 1

KEYS = {"left": ("ArrowLeft", 37), "right": ("ArrowRight", 39), "up": ("ArrowUp", 38),
        "down": ("ArrowDown", 40), "space": ("Space", 32)}


def read_png_rgb(path=None, data=None):
    """The RGB rows of an 8-bit truecolour PNG, with or without alpha (alpha dropped)."""
    data = data if data is not None else open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, width, height, bpp = 8, b"", 0, 0, 3
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "only 8-bit RGB or RGBA"
            bpp = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = bpp * width
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if bpp == 3 else
                    b"".join(bytes(line[i:i + 3]) for i in range(0, stride, 4)))
        prev = line
    return width, height, b"".join(rows)


def parse_ini(text):
    values = {}
    for line in text.splitlines():
        m = re.match(r"\s*([A-Za-z0-9_]+)\s*=\s*(-?\d+)", line)
        if m:
            values[m.group(1).lower()] = int(m.group(2))
    return values


class Page:
    """The game's page in one browser tab."""

    def __init__(self, browser, base):
        self.b = browser
        self.base = base

    def open(self, query="", paused=False, wait_ticks=True):
        q = query + ("&" if query else "") + "start=paused" if paused else query
        self.b.navigate(self.base + "index.html" + ("?" + q if q else ""))
        self.b.wait_for("window.marovane && marovane.firstFrameAt > 0", 30, "the first frame")
        if wait_ticks and not paused:
            t = self.probe()["lastTick"]
            self.b.wait_for("marovane.probe().lastTick !== %d" % t, 10, "a tick")

    def probe(self):
        return self.b.evaluate("marovane.probe()")

    def rect(self):
        return self.b.evaluate("(() => { const r = document.getElementById('game')"
                               ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")

    def at(self, gx, gy):
        """Page coordinates of a game pixel's centre."""
        left, top, w, h = self.rect()
        return left + (gx + 0.5) * w / W, top + (gy + 0.5) * h / H

    def press(self, gx, gy, button="left"):
        x, y = self.at(gx, gy)
        self.b.mouse("mouseMoved", x, y)
        self.b.mouse("mousePressed", x, y, button)

    def release(self, gx, gy, button="left"):
        x, y = self.at(gx, gy)
        self.b.mouse("mouseReleased", x, y, button)

    def click(self, gx, gy):
        self.press(gx, gy)
        self.release(gx, gy)

    def hold(self, name, down=True):
        code, vk = KEYS[name]
        key = " " if name == "space" else code
        self.b.key("keyDown" if down else "keyUp", key, code, vk, " " if name == "space" else None)

    def pixels(self):
        """The canvas as RGBA bytes."""
        b64 = self.b.evaluate(
            "(() => { const c = document.getElementById('game');"
            " const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
            " let s = ''; for (let i = 0; i < d.length; i += 32768)"
            " s += String.fromCharCode.apply(null, d.subarray(i, i + 32768));"
            " return btoa(s); })()", timeout=60)
        return base64.b64decode(b64)

    def view_pixels(self):
        px = self.pixels()
        x, y, w, h = VIEW
        return b"".join(px[4 * ((y + r) * W + x):4 * ((y + r) * W + x + w)] for r in range(h))

    def clear_storage(self):
        """Empties the page origin's localStorage (from a page of that origin without the game)."""
        self.b.navigate(self.base + "Manual.txt")
        self.b.wait_for("location.href.endsWith('Manual.txt') && document.readyState === 'complete'", 10)
        self.b.evaluate("localStorage.clear()")

    def stored(self):
        return self.b.evaluate("localStorage.getItem(%s)" % json.dumps(RECORDS_KEY))

    def store(self, text):
        self.b.evaluate("localStorage.setItem(%s, %s)" % (json.dumps(RECORDS_KEY), json.dumps(text)))


def with_page_script(page, script, check):
    """Runs `check` with `script` run in every new document before the page's own."""
    ident = page.b.send("Page.addScriptToEvaluateOnNewDocument", source=script)["identifier"]
    try:
        return check()
    finally:
        page.b.send("Page.removeScriptToEvaluateOnNewDocument", identifier=ident)


def steer(page, hold, done, timeout=60):
    """Steers the cursor toward the nearest character, calling hold(set of arrow names) at
    each change, until done(probe) holds; then holds nothing."""
    deadline = time.time() + timeout
    held = None
    try:
        while time.time() < deadline:
            p = page.probe()
            if done(p):
                return p
            cx, cy = p["x0"], p["y0"]
            c = min((1, 2, 3), key=lambda i: abs(p["x%d" % i] - cx) + abs(p["y%d" % i] - cy))
            dx, dy = p["x%d" % c] - cx, p["y%d" % c] - cy
            want = set()
            if abs(dx) > 6:
                want.add("right" if dx > 0 else "left")
            if abs(dy) > 6:
                want.add("down" if dy > 0 else "up")
            if want != held:
                hold(want)
                held = want
            time.sleep(0.03)
        raise AssertionError("not done within %d s: %s" % (timeout, page.probe()))
    finally:
        hold(set())
