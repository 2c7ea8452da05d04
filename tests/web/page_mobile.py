"""The page's checks away from a desktop: fingers (touch emulation and touch events), a game
pad (a stand-in for the Gamepad API), small and upright screens, and a visit without a
network (the service worker). page_test.py runs them with its other checks."""
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time

from cdp import Server
from page_lib import CLOSE_BOX, DRAG_SPOT, PRESS_DRAG, W, H, Page, steer, with_page_script

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")


def touch_device(page, width, height, scale=1):
    """The tab as a touch screen of WIDTH x HEIGHT CSS pixels, shown and focused as a phone's
    one page is (a tab the browser counts as hidden, as after a freeze, draws no frames and
    answers no touch)."""
    page.b.send("Page.bringToFront")
    page.b.send("Emulation.setFocusEmulationEnabled", enabled=True)
    page.b.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                deviceScaleFactor=scale, mobile=True)
    page.b.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)


def desktop_again(page):
    page.b.send("Emulation.setFocusEmulationEnabled", enabled=False)
    page.b.send("Emulation.setTouchEmulationEnabled", enabled=False)
    page.b.send("Emulation.clearDeviceMetricsOverride")


class Finger:
    """One finger through Input.dispatchTouchEvent, at CSS pixel positions."""

    def __init__(self, browser):
        self.b = browser

    def down(self, x, y):
        self.b.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=[dict(x=x, y=y)])

    def move(self, x, y):
        self.b.send("Input.dispatchTouchEvent", type="touchMove", touchPoints=[dict(x=x, y=y)])

    def up(self):
        self.b.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def tap(self, x, y):
        self.down(x, y)
        self.up()

    def swipe(self, x, y, dx, dy, steps=10):
        self.down(x, y)
        for i in range(1, steps + 1):
            self.move(x + dx * i / steps, y + dy * i / steps)
        self.up()


def box(page, selector):
    """left, top, width, height of an element, in CSS pixels."""
    return page.b.evaluate("(() => { const r = document.querySelector(%s).getBoundingClientRect();"
                           " return [r.left, r.top, r.width, r.height]; })()" % json.dumps(selector))


def centre(page, selector):
    left, top, w, h = box(page, selector)
    return left + w / 2, top + h / 2


def scrolled(page):
    """Every way the page could have scrolled or zoomed: window, stage, visual viewport."""
    return page.b.evaluate(
        "(() => { const s = document.getElementById('stage'); const v = window.visualViewport;"
        " return [window.scrollX, window.scrollY, s.scrollLeft, s.scrollTop,"
        " v.offsetLeft, v.offsetTop, v.scale]; })()")


NOT_SCROLLED = [0, 0, 0, 0, 0, 0, 1]


def carry_until_stamped(page, hold, caught, seconds=14):
    """Carries left and right in turns until a cell is stamped or the carry ends."""
    direction = "left" if caught["x0"] > 769 else "right"
    hold({direction})
    switched = deadline = time.time()
    deadline += seconds
    try:
        while time.time() < deadline:
            p = page.probe()
            if p["active"] == 0 or p["cells"] > 0:
                return p
            if time.time() - switched > 3:
                direction = "right" if direction == "left" else "left"
                hold({direction})
                switched = time.time()
            time.sleep(0.1)
        return page.probe()
    finally:
        hold(set())


class Dpad:
    """A finger on the on-screen direction pad: hold(names) puts it where those arrows are."""

    def __init__(self, page):
        self.page = page
        self.finger = Finger(page.b)
        left, top, w, h = box(page, "#dpad")
        self.x, self.y, self.r = left + w / 2, top + h / 2, w / 2
        self.touching = False

    def hold(self, names):
        dx = ("right" in names) - ("left" in names)
        dy = ("down" in names) - ("up" in names)
        if not dx and not dy:
            if self.touching:
                self.finger.up()
                self.touching = False
            return
        n = math.hypot(dx, dy)
        x, y = self.x + 0.7 * self.r * dx / n, self.y + 0.7 * self.r * dy / n
        if self.touching:
            self.finger.move(x, y)
        else:
            self.finger.down(x, y)
            self.touching = True


def check_touch_play(page, ctx):
    """By touch only: the controls are beside the game; the direction pad catches and carries
    until a cell is stamped, a tap on let-go (shorter than a tick) ends the carry, and no
    swipe scrolls or zooms the page."""
    touch_device(page, 1180, 820)
    try:
        page.clear_storage()
        page.open("seed=11")
        shown = page.b.evaluate("[document.getElementById('touch-left').hidden,"
                                " document.getElementById('touch-right').hidden]")
        assert shown == [False, False], "the touch controls are hidden: %s" % (shown,)
        game, left, right = box(page, "#game"), box(page, "#touch-left"), box(page, "#touch-right")
        assert left[0] + left[2] <= game[0] + 0.5 and game[0] + game[2] <= right[0] + 0.5, (
            "the controls overlap the game: left %s, game %s, right %s" % (left, game, right))
        finger = Finger(page.b)
        finger.tap(*page.at(*DRAG_SPOT))
        page.b.wait_for("document.activeElement === document.getElementById('game')", 5,
                        "the tap to give the game the focus")
        pad = Dpad(page)
        caught = steer(page, pad.hold, lambda p: p["active"] != 0)
        p = carry_until_stamped(page, pad.hold, caught)
        assert p["cells"] > 0, "no cell was stamped: %s" % p
        assert p["active"] != 0, "the carry ended before the let-go button: %s" % p
        finger.tap(*centre(page, "#letgo"))
        page.b.wait_for("marovane.probe().active === 0", 3, "the let-go button to end the carry")
        # Swipes beside the game and over the controls move nothing.
        stage = box(page, "#stage")
        finger.swipe(stage[0] + stage[2] - 20, stage[1] + stage[3] - 20, -300, -300)
        finger.swipe(*centre(page, "#touch-right"), 0, -250)
        finger.swipe(right[0] + 10, right[1] + 10, 0, 300)
        view = scrolled(page)
        assert view == NOT_SCROLLED, "the page scrolled or zoomed: %s" % view
        return "caught (active %d), %d cells stamped, the let-go tap ended the carry; no scroll" % (
            caught["active"], p["cells"])
    finally:
        desktop_again(page)


def check_touch_skin(page, ctx):
    """By touch only: a long press shows and hides the speed editor, a drag moves the game by
    the finger's move, and a tap on the close box ends the run and saves the records."""
    touch_device(page, 1180, 820)
    try:
        page.clear_storage()
        page.open("seed=4")
        finger = Finger(page.b)
        x, y = page.at(*DRAG_SPOT)
        shown = []
        for _ in range(2):
            finger.down(x, y)
            time.sleep(0.8)
            finger.up()
            shown.append(page.probe()["editor"])
        assert shown == [1, 0], "the speed editor after two long presses: %s" % shown
        assert page.probe()["pressed"] == 0
        left0, top0, _, _ = page.rect()
        finger.down(x, y)
        for i in range(1, 11):
            finger.move(x - 4 * i, y - 3 * i)
        assert page.probe()["pressed"] == PRESS_DRAG, "the drag is not the game's"
        finger.up()
        left1, top1, _, _ = page.rect()
        moved = (left1 - left0, top1 - top0)
        assert abs(moved[0] + 40) <= 1.5 and abs(moved[1] + 30) <= 1.5, (
            "the game moved by %s, the finger by (-40, -30)" % (moved,))
        assert page.probe()["pressed"] == 0 and page.probe()["editor"] == 0
        finger.tap(*page.at(*CLOSE_BOX))
        page.b.wait_for("marovane.ended", 5, "the tap on the close box to end the run")
        assert page.stored(), "the close wrote no records"
        ended = page.b.evaluate("document.getElementById('ended-text').textContent")
        assert "records are saved" in ended, ended
        return "long presses: editor %s; drag moved the game by (%.1f, %.1f); the close box's tap saved" % (
            shown, moved[0], moved[1])
    finally:
        desktop_again(page)


# A stand-in for the browser's Gamepad API: one pad of the standard layout, steered through
# window.testPad; window.padReads counts the page's readings.
STAND_IN_PAD = """
window.testPad = { id: 'stand-in', index: 0, connected: true, mapping: 'standard', timestamp: 0,
  axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
window.padReads = 0;
navigator.getGamepads = () => { ++window.padReads; return [window.testPad, null, null, null]; };
window.setPad = (x, y, a) => { testPad.axes[0] = x; testPad.axes[1] = y;
  testPad.buttons[0].pressed = a; testPad.buttons[0].value = a ? 1 : 0; };
"""


def check_gamepad(page, ctx):
    """A game pad: read only while the game has the focus, once a tick; its stick steers the
    cursor outside the dead zone and not inside it; it catches, and A lets go."""
    def check():
        page.open("seed=3")
        page.b.evaluate("setPad(1, 0, false)")
        x0 = page.probe()["x0"]
        time.sleep(0.6)
        assert page.probe()["x0"] == x0, "the cursor moved without the focus"
        assert page.b.evaluate("window.padReads") == 0, "the pads were read without the focus"
        page.b.evaluate("setPad(0, 0, false)")
        page.click(*DRAG_SPOT)
        page.b.wait_for("document.activeElement === document.getElementById('game')", 5)
        page.b.evaluate("setPad(1, 0, false)")
        reads0, ticks0 = page.b.evaluate("[window.padReads, marovane.tickTimes.length]")
        # Counted over 15 ticks, however long a loaded machine takes for them.
        page.b.wait_for("marovane.tickTimes.length >= %d" % (ticks0 + 15), 20, "15 ticks")
        reads1, ticks1 = page.b.evaluate("[window.padReads, marovane.tickTimes.length]")
        x1 = page.probe()["x0"]
        assert x1 > x0, "the stick held right did not move the cursor (%d -> %d)" % (x0, x1)
        assert ticks1 - ticks0 >= 10 and abs((reads1 - reads0) - (ticks1 - ticks0)) <= 1, (
            "%d readings in %d ticks" % (reads1 - reads0, ticks1 - ticks0))
        # Inside the dead zone (a radius of 7327 of 32767) the cursor stays.
        page.b.evaluate("setPad(0.2, -0.1, false)")
        time.sleep(0.2)
        still = page.probe()
        time.sleep(0.6)
        after = page.probe()
        assert (after["x0"], after["y0"]) == (still["x0"], still["y0"]), (still, after)

        def hold(names):
            x = ("right" in names) - ("left" in names)
            y = ("down" in names) - ("up" in names)
            page.b.evaluate("setPad(%d, %d, false)" % (x, y))
        caught = steer(page, hold, lambda p: p["active"] != 0)
        page.b.evaluate("setPad(0, 0, true)")
        page.b.wait_for("marovane.probe().active === 0", 3, "A to let go")
        page.b.evaluate("setPad(0, 0, false)")
        return "the stick moved the cursor %d -> %d, %d readings in %d ticks, still in the dead zone; caught %d, A let go" % (
            x0, x1, reads1 - reads0, ticks1 - ticks0, caught["active"])
    return with_page_script(page, STAND_IN_PAD, check)


def check_small_screen(page, ctx):
    """A phone held sideways (844 x 390): the whole skin at the largest scale below 1 that
    fits, sharp (pixelated), the controls and the bar beside it on the screen. Held upright it
    asks to be turned."""
    touch_device(page, 844, 390, scale=3)
    try:
        page.open("seed=4")
        vw, vh = page.b.evaluate("[window.innerWidth, window.innerHeight]")
        game, stage = box(page, "#game"), box(page, "#stage")
        scale = game[2] / W
        fits = min(stage[2] / W, stage[3] / H)
        assert scale < 1 and abs(scale - fits) < 0.01 and abs(game[3] / H - scale) < 0.01, (
            "scale %.3f, the largest that fits %.3f" % (scale, fits))
        for name, r in (("game", game), ("left controls", box(page, "#touch-left")),
                        ("right controls", box(page, "#touch-right")), ("bar", box(page, "#bar")),
                        ("let-go button", box(page, "#letgo")), ("direction pad", box(page, "#dpad"))):
            assert r[0] >= -0.5 and r[1] >= -0.5 and r[0] + r[2] <= vw + 0.5 and r[1] + r[3] <= vh + 0.5, (
                "the %s lies off the %dx%d screen: %s" % (name, vw, vh, r))
        assert game[0] >= stage[0] - 0.5 and game[0] + game[2] <= stage[0] + stage[2] + 0.5
        rendering = page.b.evaluate("getComputedStyle(document.getElementById('game')).imageRendering")
        assert rendering == "pixelated", rendering
        assert page.b.evaluate("document.getElementById('turn').hidden"), "asked to turn while sideways"
        # The close box is where a tap reaches it.
        x, y = page.at(*CLOSE_BOX)
        hit = page.b.evaluate("document.elementFromPoint(%f, %f).id" % (x, y))
        assert hit == "game", "the close box is under %r" % hit
        if ctx.shots:
            page.b.screenshot(os.path.join(ctx.shots, "small_screen_sideways.png"))
        page.b.send("Emulation.setDeviceMetricsOverride", width=390, height=844,
                    deviceScaleFactor=3, mobile=True)
        page.b.wait_for("!document.getElementById('turn').hidden", 5, "the request to turn")
        text = page.b.evaluate("document.getElementById('turn').textContent")
        assert "Turn your device sideways" in text, text
        if ctx.shots:
            page.b.screenshot(os.path.join(ctx.shots, "small_screen_upright.png"))
        Finger(page.b).tap(*centre(page, "#play-upright"))
        page.b.wait_for("document.getElementById('turn').hidden", 5, "'Play upright' to close it")
        # Played upright: the game across the screen, the controls beneath it.
        upright = box(page, "#game")
        pad, letgo = box(page, "#dpad"), box(page, "#letgo")
        assert upright[2] >= 0.9 * 390 and upright[0] >= -0.5 and upright[0] + upright[2] <= 390.5, upright
        for name, r in (("direction pad", pad), ("let-go button", letgo)):
            assert r[1] >= upright[1] + upright[3] - 0.5 and r[1] + r[3] <= 844.5, (
                "the %s %s is not beneath the game %s" % (name, r, upright))
        if ctx.shots:
            page.b.screenshot(os.path.join(ctx.shots, "small_screen_played_upright.png"))
        # Turned back, the game fits again, whole on the stage.
        page.b.send("Emulation.setDeviceMetricsOverride", width=844, height=390,
                    deviceScaleFactor=3, mobile=True)
        page.b.wait_for("document.getElementById('game').getBoundingClientRect().width < 0.8 * %d"
                        % W, 5, "the game to fit the turned screen")
        time.sleep(0.3)
        game, stage = box(page, "#game"), box(page, "#stage")
        assert game[0] >= stage[0] - 0.5 and game[1] >= stage[1] - 0.5 and \
            game[0] + game[2] <= stage[0] + stage[2] + 0.5 and game[1] + game[3] <= stage[1] + stage[3] + 0.5, (
                "turned back, the game %s lies off the stage %s" % (game, stage))
        return ("sideways: the game at %.3f (the stage allows %.3f), controls and bar on screen; upright: %r,"
                " then played upright at %.3f with the controls beneath; turned back, whole on the stage") % (
            scale, fits, text.strip().split("\n")[0], upright[2] / W)
    finally:
        desktop_again(page)


def cached_build(page):
    """The service worker's caches as {name: number of entries}."""
    return page.b.evaluate(
        "(async () => { const out = {}; for (const k of await caches.keys())"
        " out[k] = (await (await caches.open(k)).keys()).length; return out; })()")


def set_offline(page, offline):
    page.b.send("Network.emulateNetworkConditions", offline=offline, latency=0,
                downloadThroughput=-1, uploadThroughput=-1)


def check_offline(page, ctx):
    """Loaded once, the page starts again without a network (server gone, network emulated
    offline) with the same first frame; a rebuilt page is served new on the next visit with a
    network, and its files replace the old ones."""
    folder = tempfile.mkdtemp(prefix="marovane-offline-")
    shutil.copytree(ctx.page, folder, dirs_exist_ok=True)
    files = sorted(f for f in os.listdir(folder) if f != "sw.js")
    server = Server(folder)
    other = Page(page.b, server.url)
    page.b.send("Network.enable")
    try:
        other.open("seed=5", paused=True)
        page.b.wait_for("navigator.serviceWorker.controller !== null", 20, "the service worker")
        deadline = time.time() + 20
        while list(cached_build(other).values()) != [len(files)] and time.time() < deadline:
            time.sleep(0.2)
        first = cached_build(other)
        assert list(first.values()) == [len(files)], "caches %s, %d files" % (first, len(files))
        online = other.pixels()
        server.close()
        server = None
        set_offline(page, True)
        other.open("seed=5", paused=True)
        assert other.pixels() == online, "the first frame offline differs from the online one"
        music = page.b.evaluate("fetch('Lunko.opus').then(r => r.ok, () => false)")
        assert music or not os.path.exists(os.path.join(folder, "Lunko.opus")), "no music offline"
        # A new build: a changed style sheet, the worker filled in again.
        with open(os.path.join(folder, "page.css"), "a") as f:
            f.write("\n#bar { border-top: 1px solid rgb(1, 2, 3); }\n")
        subprocess.run([sys.executable, os.path.join(TOOLS, "web_cache.py"), folder], check=True,
                       stdout=subprocess.DEVNULL)
        set_offline(page, False)
        server = Server(folder, port=int(other.base.rsplit(":", 1)[1].strip("/")))
        other.open("seed=5", paused=True)
        colour = page.b.evaluate("getComputedStyle(document.getElementById('bar')).borderTopColor")
        assert colour == "rgb(1, 2, 3)", "the rebuilt style sheet was not served: %s" % colour
        deadline = time.time() + 20
        while (set(cached_build(other)) & set(first) or len(cached_build(other)) != 1) and time.time() < deadline:
            time.sleep(0.2)
        second = cached_build(other)
        assert len(second) == 1 and not set(second) & set(first), (
            "caches after the new build %s, before %s" % (second, first))
        server.close()
        server = None
        set_offline(page, True)
        other.open("seed=5", paused=True)
        colour = page.b.evaluate("getComputedStyle(document.getElementById('bar')).borderTopColor")
        assert colour == "rgb(1, 2, 3)", "offline after the new build: %s" % colour
        return "%d files kept as %s; offline the same first frame; the rebuilt page served new, kept as %s" % (
            len(files), list(first)[0], list(second)[0])
    finally:
        set_offline(page, False)
        page.b.send("Network.disable")
        if server:
            server.close()
        shutil.rmtree(folder, ignore_errors=True)


CHECKS = [check_touch_play, check_touch_skin, check_gamepad, check_small_screen, check_offline]
