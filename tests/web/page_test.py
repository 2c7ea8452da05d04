#!/usr/bin/python3
"""The browser build end to end: build-web/ served locally, driven in headless Chromium.

    page_test.py --page build-web --sim build/tools/marovane-sim [--shots DIR]

Each check prints one line; the last line is "N passed, N failed". The page's figures are
page_measure.py's.
"""
import argparse
import base64
import json
import os
import struct
import subprocess
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser, CdpError, Server  # noqa: E402
from page_lib import (CLOSE_BOX, DRAG_SPOT, H, OUTSIDE, PRESS_DRAG, RECORDS_KEY,  # noqa: E402
                      TITLE_PLATE, W, Page, parse_ini, read_png_rgb, steer, with_page_script)
import page_mobile  # noqa: E402


# ---------------------------------------------------------------- checks

def check_first_frame(page, ctx):
    """The first frame equals the desktop's first frame over the skin and the HUD."""
    out = tempfile.mkdtemp(prefix="marovane-sim-")
    subprocess.run([ctx.sim, "--seed", "5", "--ticks", "0", "--png-at", "0", "--out", out],
                   check=True, stdout=subprocess.DEVNULL)
    w, h, desktop = read_png_rgb(os.path.join(out, "window-0.png"))
    assert (w, h) == (W, H), (w, h)
    page.clear_storage()
    page.open("seed=5", paused=True)
    px = page.pixels()
    inside = differ = 0
    first = None
    for i in range(W * H):
        a = px[4 * i + 3]
        assert a in (0, 255), "alpha %d at %d" % (a, i)
        if a == 255:
            inside += 1
            if px[4 * i:4 * i + 3] != desktop[3 * i:3 * i + 3]:
                differ += 1
                first = first or (i % W, i // W)
    assert px[3] == 0, "the top-left corner lies outside the outline and must be transparent"
    assert inside > 0.9 * W * H, "only %d pixels inside the outline" % inside
    assert differ == 0, "%d of %d pixels differ from the desktop's, first at %s" % (differ, inside, first)
    return "%d pixels inside the outline equal the desktop's; outside transparent" % inside


def check_keys(page, ctx):
    """In a window smaller than the game the whole skin shows, scaled down; the arrow keys
    move the cursor and the view, never scroll the page (not even with the game dragged
    half off it), and are not the game's while the focus is elsewhere."""
    page.b.send("Emulation.setDeviceMetricsOverride", width=700, height=480,
                deviceScaleFactor=1, mobile=False)
    try:
        page.open("seed=3")
        left, top, w, h = page.rect()
        sw, sh = page.b.evaluate("[document.getElementById('stage').clientWidth,"
                                 " document.getElementById('stage').clientHeight]")
        assert w < W and abs(w / W - min(sw / W, sh / H)) < 0.01 and left >= 0 and top >= 0 \
            and left + w <= sw + 0.5 and top + h <= sh + 0.5, (
                "the game %s does not fit the %dx%d stage" % ((left, top, w, h), sw, sh))
        # Focus on a page button: the keys are the page's.
        page.b.evaluate("document.getElementById('save-records').focus()")
        before = page.probe()
        page.hold("left")
        time.sleep(0.8)
        page.hold("left", False)
        after = page.probe()
        assert after["x0"] == before["x0"], "the cursor moved without the focus"
        page.click(*DRAG_SPOT)
        page.b.wait_for("document.activeElement === document.getElementById('game')", 5,
                        "the canvas to take the focus")
        # Dragged down to the right, the game hangs over the stage's edges: it could scroll.
        x, y = page.at(*DRAG_SPOT)
        page.b.mouse("mouseMoved", x, y)
        page.b.mouse("mousePressed", x, y)
        for i in range(1, 11):
            page.b.mouse("mouseMoved", x + 15 * i, y + 15 * i)
        page.b.mouse("mouseReleased", x + 150, y + 150)
        scrollable = page.b.evaluate(
            "document.getElementById('stage').scrollHeight > document.getElementById('stage').clientHeight")
        assert scrollable, "the stage should overflow with the game dragged over its edge"
        page.b.evaluate("document.getElementById('stage').scrollTo(0, 0)")
        view0 = page.view_pixels()
        before = page.probe()
        page.hold("right")
        page.hold("down")
        time.sleep(1.5)
        page.hold("right", False)
        page.hold("down", False)
        after = page.probe()
        scroll = page.b.evaluate("[window.scrollX, window.scrollY, document.getElementById('stage')"
                                 ".scrollLeft, document.getElementById('stage').scrollTop]")
        assert after["x0"] > before["x0"] and after["y0"] > before["y0"], (before, after)
        assert page.view_pixels() != view0, "the view did not change"
        assert scroll == [0, 0, 0, 0], "the page scrolled: %s" % scroll
        return "cursor (%d,%d) -> (%d,%d); the page did not scroll" % (
            before["x0"], before["y0"], after["x0"], after["y0"])
    finally:
        page.b.send("Emulation.clearDeviceMetricsOverride")


def steer_to_catch(page, timeout=60):
    """Holds the arrow keys toward the nearest character until one is caught."""
    held = set()

    def hold(names):
        for k in held - names:
            page.hold(k, False)
        for k in names - held:
            page.hold(k)
        held.clear()
        held.update(names)
    return steer(page, hold, lambda p: p["active"] != 0, timeout)


def carry_back_and_forth(page, caught, done, timeout):
    """Carries the caught character three seconds one way, then the other, until `done` holds
    for a probe or the time is up; the last probe."""
    deadline = time.time() + timeout
    direction = "left" if caught["x0"] > 769 else "right"
    page.hold(direction)
    switched = time.time()
    try:
        while time.time() < deadline:
            p = page.probe()
            if done(p):
                return p
            if time.time() - switched > 3:
                page.hold(direction, False)
                direction = "right" if direction == "left" else "left"
                page.hold(direction)
                switched = time.time()
            time.sleep(0.1)
    finally:
        page.hold(direction, False)
    return page.probe()


def check_catch_and_carry(page, ctx):
    """A catch plays a voice clip (sound unlocked by the first click), and carrying stamps
    the world."""
    page.clear_storage()
    page.open("seed=11")
    assert page.b.evaluate("marovane.sound().state") == "locked", "sound before any gesture"
    page.click(*DRAG_SPOT)
    page.b.wait_for("marovane.sound().state === 'running' && marovane.sound().clips === 22", 10,
                    "the clips to be decoded after the first click")
    started = page.b.evaluate("marovane.sound().started")
    caught = steer_to_catch(page)
    page.b.wait_for("marovane.sound().started > %d" % started, 3, "the catch's voice clip")
    # The tune plays, and plays again from its start when it ends, as the desktop's loop.
    page.b.wait_for("marovane.sound().music", 10, "the music")
    starts = page.b.evaluate("marovane.sound().musicStarts")
    page.b.evaluate("marovane.endMusic()")
    page.b.wait_for("marovane.sound().musicStarts === %d && marovane.sound().music" % (starts + 1), 5,
                    "the music to start again after its end")
    view0 = page.view_pixels()
    # Carry left, then right, until stamps scored or the carry ends.
    p = carry_back_and_forth(
        page, caught, lambda p: p["active"] == 0 or any(p["sub%d" % c] for c in (1, 2, 3)), 14)
    assert p["cells"] > 0, "no cell was stamped: %s" % p
    assert page.view_pixels() != view0
    ctx.scored = p
    return "caught (active %d), %d cells stamped, subs %d/%d/%d" % (
        caught["active"], p["cells"], p["sub1"], p["sub2"], p["sub3"])


def check_scaled(page, ctx):
    """On a large screen of two device pixels per CSS pixel the game is drawn at the largest
    whole number of device pixels per game pixel, each game pixel a sharp square; presses map
    back to game pixels and a drag still follows the pointer."""
    page.b.send("Emulation.setDeviceMetricsOverride", width=1700, height=1332,
                deviceScaleFactor=2, mobile=False)
    try:
        page.open("seed=4")
        stage_w, stage_h = page.b.evaluate(
            "[document.getElementById('stage').clientWidth, document.getElementById('stage').clientHeight]")
        k = min(stage_w * 2 // W, stage_h * 2 // H)
        left, top, w, h = page.rect()
        assert k >= 2 and (w, h) == (W * k / 2, H * k / 2), (k, w, h)
        # A patch of the skin, screenshot in device pixels, against the canvas's own pixels.
        gx, gy, n = 660, 170, 12
        shot = page.b.send("Page.captureScreenshot", format="png", clip=dict(
            x=left + gx * k / 2, y=top + gy * k / 2, width=n * k / 2, height=n * k / 2, scale=1))
        sw, sh, rgb = read_png_rgb(data=base64.b64decode(shot["data"]))
        assert (sw, sh) == (n * k, n * k), (sw, sh)
        px = page.pixels()
        for y in range(sh):
            for x in range(sw):
                want = px[4 * ((gy + y // k) * W + gx + x // k):][:3]
                got = rgb[3 * (y * sw + x):][:3]
                assert got == want, "device pixel (%d,%d) is %s, its game pixel %s" % (
                    x, y, got.hex(), want.hex())
        page.press(*OUTSIDE)
        assert page.probe()["pressed"] == 0
        page.release(*OUTSIDE)
        x, y = page.at(*DRAG_SPOT)
        page.b.mouse("mouseMoved", x, y)
        page.b.mouse("mousePressed", x, y)
        assert page.probe()["pressed"] == PRESS_DRAG
        for i in range(1, 11):
            page.b.mouse("mouseMoved", x + 6 * i, y + 4 * i)
        page.b.mouse("mouseReleased", x + 60, y + 40)
        left1, top1, _, _ = page.rect()
        moved = (round(left1 - left), round(top1 - top))
        assert moved == (60, 40), moved
        return "%d device pixels per game pixel, canvas %gx%g CSS px, every pixel sharp; drag %s" % (
            k, w, h, moved)
    finally:
        page.b.send("Emulation.clearDeviceMetricsOverride")


def check_narrow_bar(page, ctx):
    """In a small window (700 x 500) the bar under the game wraps: every control in it is
    whole inside the window."""
    page.b.send("Emulation.setDeviceMetricsOverride", width=700, height=500,
                deviceScaleFactor=1, mobile=False)
    try:
        page.open("seed=4", wait_ticks=False)
        cut = page.b.evaluate(
            "(() => { const out = [];"
            " for (const e of document.querySelectorAll('#bar > *')) {"
            "   if (e.hidden || e.classList.contains('grow') || !e.textContent.trim()) continue;"
            "   const r = e.getBoundingClientRect();"
            "   if (r.left < 0 || r.top < 0 || r.right > innerWidth + 0.5 || r.bottom > innerHeight + 0.5"
            "       || e.scrollWidth > e.clientWidth + 1)"
            "     out.push(e.textContent.trim() + ' at ' + [r.left, r.top, r.right, r.bottom].join(','));"
            " } return out; })()")
        assert not cut, "cut off in a 700 x 500 window: %s" % "; ".join(cut)
        rows = page.b.evaluate("document.getElementById('bar').getBoundingClientRect().height")
        return "every control of the bar whole at 700 x 500 (bar %g px high)" % rows
    finally:
        page.b.send("Emulation.clearDeviceMetricsOverride")


def check_drag(page, ctx):
    """Dragging the skin moves the canvas on the page by the pointer's distance."""
    page.open("seed=4")
    left0, top0, w, _ = page.rect()
    scale = w / W
    x, y = page.at(*DRAG_SPOT)
    page.b.mouse("mouseMoved", x, y)
    page.b.mouse("mousePressed", x, y)
    assert page.probe()["pressed"] == PRESS_DRAG
    for i in range(1, 11):
        page.b.mouse("mouseMoved", x + 6 * i, y + 4 * i)
        time.sleep(0.02)
    page.b.mouse("mouseReleased", x + 60, y + 40)
    left1, top1, _, _ = page.rect()
    moved = (round(left1 - left0), round(top1 - top0))
    assert moved == (60, 40), "the canvas moved by %s, not (60, 40) (scale %.2f)" % (moved, scale)
    assert page.probe()["pressed"] == 0
    return "moved by %s px" % (moved,)


def check_outside_press(page, ctx):
    """A press outside the outline is not the game's: no press, no move, no focus."""
    page.open("seed=4")
    rect0 = page.rect()
    page.press(*OUTSIDE)
    pressed = page.probe()["pressed"]
    x, y = page.at(OUTSIDE[0] + 50, OUTSIDE[1] + 50)
    page.b.mouse("mouseMoved", x, y)
    page.release(OUTSIDE[0] + 50, OUTSIDE[1] + 50)
    focused = page.b.evaluate("document.activeElement === document.getElementById('game')")
    assert pressed == 0, "the game took the press (PressedItem %d)" % pressed
    assert page.rect() == rect0, "the canvas moved"
    assert not focused, "the canvas took the focus"
    # The same press inside the outline is the game's.
    page.press(*DRAG_SPOT)
    assert page.probe()["pressed"] == PRESS_DRAG
    page.release(*DRAG_SPOT)
    # A button of the page beneath the transparent part takes the click; beneath the skin it
    # does not.
    clicks = []
    for spot in (OUTSIDE, DRAG_SPOT):
        x, y = page.at(*spot)
        page.b.evaluate(
            "(() => { const b = document.createElement('button'); b.id = 'beneath';"
            " b.textContent = 'beneath'; b.style.position = 'fixed'; b.style.left = '%dpx';"
            " b.style.top = '%dpx'; window.beneathClicks = 0;"
            " b.addEventListener('click', () => ++window.beneathClicks);"
            " const s = document.getElementById('stage'); s.insertBefore(b, s.firstChild); })()"
            % (x - 4, y - 4))
        page.b.mouse("mouseMoved", x - 30, y + 30)
        page.click(*spot)
        clicks.append(page.b.evaluate("window.beneathClicks"))
        page.b.evaluate("document.getElementById('beneath').remove()")
    assert clicks == [1, 0], "clicks reaching the page's button (outside, on the skin): %s" % clicks
    return "ignored; the same press inside starts a drag; a page button beneath the transparent part is clickable"


def desktop_records(ctx):
    """A records file written by the desktop's game code (the simulator's soak closes with
    totals that unlock every control)."""
    out = tempfile.mkdtemp(prefix="marovane-soak-")
    subprocess.run([ctx.sim, "--soak", "--seed", "3", "--ticks", "300", "--out", out],
                   check=True, stdout=subprocess.DEVNULL)
    text = open(os.path.join(out, "soak-exe", "Sarn_sys.ini"), encoding="latin-1").read()
    return text, parse_ini(text)


def check_records(page, ctx):
    """Records: a desktop records file gives its totals; the close box writes them to
    localStorage, the play-again button reloads, and the reload reads them back."""
    text, want = desktop_records(ctx)
    assert any(want.get("total%d" % c) for c in (1, 2, 3)), "the desktop file has no totals: %s" % text
    page.clear_storage()
    page.open("seed=6")
    zero_hud = page.pixels()
    page.clear_storage()  # leaving the game saves its records: store after it has gone
    page.store(text)
    page.open("seed=6")
    p = page.probe()
    for c in (1, 2, 3):
        assert (p["sub%d" % c], p["total%d" % c]) == (want["sub%d" % c], want["total%d" % c]), (p, want)
    assert page.pixels() != zero_hud, "the totals do not show"
    page.b.evaluate("localStorage.removeItem(%s)" % json.dumps(RECORDS_KEY))
    page.click(*CLOSE_BOX)
    page.b.wait_for("marovane.ended", 5, "the close box to end the run")
    written = page.stored()
    assert written, "the close wrote nothing to localStorage"
    got = parse_ini(written)
    for key in ("sub1", "sub2", "sub3", "total1", "total2", "total3", "speed"):
        assert got.get(key) == want.get(key), (key, got, want)
    assert page.b.evaluate("!document.getElementById('ended').hidden && "
                           "document.getElementById('game').style.visibility === 'hidden'")
    ended = page.b.evaluate("document.getElementById('ended-text').textContent")
    assert "records are saved" in ended, ended
    x, y = page.b.evaluate("(() => { const r = document.getElementById('again')"
                           ".getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()")
    page.b.mouse("mousePressed", x, y)
    page.b.mouse("mouseReleased", x, y)
    page.b.wait_for("window.marovane && marovane.firstFrameAt > 0 && !marovane.ended", 20, "the reload")
    p = page.probe()
    for c in (1, 2, 3):
        assert p["total%d" % c] == want["total%d" % c], (p, want)
    return "totals %d/%d/%d written at close and read back after the reload" % (
        p["total1"], p["total2"], p["total3"])


# A stored value and the tick interval it gives: a failed check clears the subs and totals
# but keeps the file's interval, as on the desktop.
def wait_for_file(path, timeout=10):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if os.path.exists(path) and not os.path.exists(path + ".crdownload"):
            with open(path, "rb") as f:
                data = f.read()
            if data:
                return data
        time.sleep(0.1)
    raise AssertionError("no download " + os.path.basename(path))


def check_records_file_and_picture(page, ctx):
    """A records file loaded through the page gives its totals, the page downloads the
    records again byte for byte, and (with the save unlocked) saving the picture downloads
    the BMP."""
    text, want = desktop_records(ctx)
    downloads = tempfile.mkdtemp(prefix="marovane-downloads-")
    ini = os.path.join(tempfile.mkdtemp(prefix="marovane-ini-"), "Sarn_sys.ini")
    with open(ini, "w", encoding="latin-1", newline="") as f:
        f.write(text)
    page.b.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
    page.clear_storage()
    page.open("seed=9")
    doc = page.b.send("DOM.getDocument")["root"]["nodeId"]
    node = page.b.send("DOM.querySelector", nodeId=doc, selector="#load-records")["nodeId"]
    page.b.send("DOM.setFileInputFiles", nodeId=node, files=[ini])
    page.b.wait_for("Array.from(document.querySelectorAll('#messages button'))"
                    ".some(b => b.textContent === 'Replace and restart')", 5, "the question")
    asked = messages_text(page)
    totals = "It holds the totals %d, %d, %d." % tuple(want["total%d" % c] for c in (1, 2, 3))
    assert totals in asked, (totals, asked)
    page.b.evaluate("Array.from(document.querySelectorAll('#messages button'))"
                    ".find(b => b.textContent === 'Replace and restart').click()")
    time.sleep(0.5)
    page.b.wait_for("window.marovane && marovane.firstFrameAt > 0", 20, "the restart")
    p = page.probe()
    for c in (1, 2, 3):
        assert p["total%d" % c] == want["total%d" % c], (p, want)
    page.b.evaluate("document.getElementById('save-records').click()")
    got = wait_for_file(os.path.join(downloads, "Sarn_sys.ini"))
    assert got == text.encode("latin-1"), "the downloaded records differ from the loaded file"
    # The right button's save is unlocked by a total above 9999.
    page.press(*DRAG_SPOT, button="right")
    page.release(*DRAG_SPOT, button="right")
    bmp = wait_for_file(os.path.join(downloads, "Marovane.bmp"))
    width, height = struct.unpack("<ii", bmp[18:26])
    assert bmp[:2] == b"BM" and (width, abs(height)) == (1538, 686), (bmp[:2], width, height)
    return "loaded totals %d/%d/%d, records downloaded whole, picture %dx%d downloaded" % (
        p["total1"], p["total2"], p["total3"], width, abs(height))


def check_no_burst(page, ctx):
    """A page whose timers stood still (a frozen background tab) resumes with one tick per
    interval, never a burst that makes up the missed ones."""
    page.open("seed=4")
    page.b.send("Page.setWebLifecycleState", state="frozen")
    time.sleep(3)
    before = page.b.evaluate("marovane.tickTimes.length")
    page.b.send("Page.setWebLifecycleState", state="active")
    # The browser resumes the page's timers in its own time; from the first tick on, 300 ms
    # hold about 6 ticks of 55 ms, while making up 3 s would be about 55.
    page.b.wait_for("marovane.tickTimes.length > %d" % before, 10, "a tick after the page came back")
    time.sleep(0.3)
    after = page.b.evaluate("marovane.tickTimes.length")
    assert after - before <= 8, "%d ticks in the 300 ms after 3 s frozen" % (after - before)
    return "%d ticks in the first 300 ms after 3 s frozen" % (after - before)


def check_first_tick(page, ctx):
    """With a long stored interval (3000 ms) the first tick still comes at once: in the loop's
    first step, the one that finishes the start-up after the first frame; the second waits the
    interval."""
    page.clear_storage()
    page.store("[Sarn_sys.ini]\nspeed=3000\n")
    page.open("seed=4", wait_ticks=False)
    page.b.wait_for("marovane.firstTickAt > 0", 5, "the first tick")
    step, ticks, after, took = page.b.evaluate(
        "[marovane.firstTickStep, marovane.tickTimes.length,"
        " marovane.firstTickAt - marovane.firstFrameAt, marovane.tickTimes[0]]")
    assert page.probe()["speed"] == 3000, page.probe()["speed"]
    assert step == 1, "the first tick came in step %d, not in the first one" % step
    assert ticks == 1, "%d ticks within the first interval of 3000 ms" % ticks
    page.clear_storage()
    return "first tick in the first step, %.1f ms after the first frame (the step %.1f ms)" % (
        after, took)


CORRUPT = [
    ("binary junk", "\x00\xff\x13[[[=\n\x7f", 55),
    ("a hand-edited file (wrong check)", "[Sarn_sys.ini]\nsub1=5\ntotal1=99999\ncheck=12\nspeed=20\n", 20),
    ("text beyond one byte a character", "[Sarn_sys.ini]\ntotal1=\u8a18\u9332\ncheck=\u2603\n", 55),
    ("a huge value", "[Sarn_sys.ini]\n" + "x" * 200000, 55),
]


# Stored values that are no records file at all, and the reason the page gives.
SET_ASIDE = {"binary junk": "not text", "a huge value": "larger than 64 KB"}


def messages_text(page):
    return page.b.evaluate("Array.from(document.querySelectorAll('#messages .message'))"
                           ".map(m => m.firstChild.textContent.replace(/\\s+/g, ' ')).join('|')")


def dismiss_messages(page):
    page.b.evaluate("document.querySelectorAll('#messages .message button:last-child')"
                    ".forEach(b => b.click())")


def close_game(page):
    dismiss_messages(page)  # they stand over the skin's top right, where the close box is
    page.click(*CLOSE_BOX)
    page.b.wait_for("marovane.ended", 5, "the close box to end the run")


def load_file(page, path):
    doc = page.b.send("DOM.getDocument")["root"]["nodeId"]
    node = page.b.send("DOM.querySelector", nodeId=doc, selector="#load-records")["nodeId"]
    page.b.send("DOM.setFileInputFiles", nodeId=node, files=[path])


def check_load_refuses_other_files(page, ctx):
    """"Load records..." refuses a file that is not a records file, naming the reason, and
    the stored records stay."""
    text, _ = desktop_records(ctx)
    folder = tempfile.mkdtemp(prefix="marovane-load-")
    cases = [("noise.bin", os.urandom(4096), "not text"),
             ("picture.png", b"\x89PNG\r\n\x1a\n\0\0\0\rIHDR" + bytes(64), "not text"),
             ("empty.ini", b"", "it is empty"),
             ("notes.txt", b"milk\neggs\n[shopping]\nn=3\n", "no [Sarn_sys.ini] section"),
             ("huge.ini", b"[Sarn_sys.ini]\n" + b"x" * 70000, "larger than 64 KB")]
    page.clear_storage()
    page.store(text)
    page.open("seed=5")
    seen = []
    for name, data, reason in cases:
        path = os.path.join(folder, name)
        with open(path, "wb") as f:
            f.write(data)
        load_file(page, path)
        page.b.wait_for("document.querySelectorAll('#messages .message').length > 0", 5, name)
        told = messages_text(page)
        assert "is not a records file" in told and reason in told, (name, told)
        assert "Replace and restart" not in page.b.evaluate("document.getElementById('messages').textContent"), name
        dismiss_messages(page)
        assert page.stored() == text, (name, "the stored records changed")
        seen.append("%s (%s)" % (name, reason))
    return "refused: " + ", ".join(seen)


class OtherTab:
    """A second tab of the same browser: inside `with`, the page's calls go to it."""

    def __init__(self, browser):
        self.b = browser
        self.target = browser.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = browser.call("Target.attachToTarget", targetId=self.target,
                                    flatten=True)["sessionId"]
        for domain in ("Page", "Runtime", "Log", "DOM"):
            browser.call(domain + ".enable", session=self.session)

    def __enter__(self):
        self.first = self.b.session
        self.b.session = self.session
        self.b.call("Target.activateTarget", targetId=self.target)
        return self

    def __exit__(self, *exc):
        self.b.session = self.first

    def close(self):
        self.b.call("Target.closeTarget", targetId=self.target)


def carry_until_scored(page, timeout=20):
    """Catches a character and carries it (again after a release) until a sub grows; the
    probe then."""
    points = lambda p: sum(p["sub%d" % c] + 1000 * p["total%d" % c] for c in (1, 2, 3))
    before = points(page.probe())
    deadline = time.time() + timeout
    while time.time() < deadline:
        caught = steer_to_catch(page)
        p = carry_back_and_forth(page, caught, lambda p: points(p) > before or p["active"] == 0,
                                 deadline - time.time())
        if points(p) > before:
            return p
    raise AssertionError("nothing scored within %d s" % timeout)


def check_two_tabs(page, ctx):
    """Two tabs on one browser's records: a long run in the first, a short one in a second tab
    that starts after it and ends before it. The first closes last and both runs' points stay,
    with a check value that passes."""
    text, want = desktop_records(ctx)
    page.clear_storage()
    page.store(text)
    page.open("seed=6")
    tab = OtherTab(page.b)
    try:
        with tab:
            page.open("seed=11")
            page.click(*DRAG_SPOT)
            scored = carry_until_scored(page)
            close_game(page)
        stored_b = parse_ini(page.stored())
        first = page.probe()
        close_game(page)
    finally:
        tab.close()
    got = parse_ini(page.stored())
    points = lambda d, c: d["total%d" % c] * 1000 + d["sub%d" % c]
    for c in (1, 2, 3):
        # The first tab earned nothing: the file holds what the second one saved.
        assert points(got, c) == points(scored, c) >= points(want, c), (c, got, scored, want)
        assert points(first, c) == points(want, c), (c, first, want)
    assert got == stored_b or all(got.get(k) == stored_b.get(k) for k in ("total1", "total2", "total3"))
    page.open("seed=6")
    p = page.probe()
    for c in (1, 2, 3):
        assert points(p, c) == points(scored, c), ("the check failed at the next start", p, scored)
    return "the second tab's gains (%s) kept after the first tab closed last" % ", ".join(
        "%d" % (points(scored, c) - points(want, c)) for c in (1, 2, 3))


def check_junk_before_the_header(page, ctx):
    """A stray character before the section header (it reads back as U+FFFD) is read past:
    the totals count, and the close leaves one section."""
    text, want = desktop_records(ctx)
    page.clear_storage()
    page.store("\ufffd" + text)
    page.open("seed=6")
    p = page.probe()
    for c in (1, 2, 3):
        assert p["total%d" % c] == want["total%d" % c], (p, want)
    close_game(page)
    after = page.stored()
    assert after.lower().count("[sarn_sys.ini]") == 1, after
    assert parse_ini(after).get("total1") == want["total1"], after
    page.clear_storage()
    return "totals %d/%d/%d read past the stray character; one section after the close" % (
        p["total1"], p["total2"], p["total3"])


# Fills the origin's storage until not one more character fits.
FILL_STORAGE = """(() => {
  let n = 0;
  for (let size = 1 << 20; size >= 1; size = Math.floor(size / 2)) {
    for (;;) {
      try { localStorage.setItem('fill-' + n, 'x'.repeat(size)); ++n; } catch (e) { break; }
    }
  }
  return n;
})()"""


def check_storage_full(page, ctx):
    """A save that a full storage refuses says so and offers the records as a download,
    which holds this run's records whole."""
    downloads = tempfile.mkdtemp(prefix="marovane-downloads-")
    page.b.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
    page.clear_storage()
    page.b.evaluate(FILL_STORAGE, timeout=120)
    try:
        page.open("seed=6")
        page.b.evaluate("marovane.probe()")
        dismiss_messages(page)
        page.click(*CLOSE_BOX)
        page.b.wait_for("marovane.ended", 5, "the close box to end the run")
        told = messages_text(page)
        assert "storage is full" in told, told
        assert "unavailable" not in told, told
        ended = page.b.evaluate("document.getElementById('ended-text').textContent")
        assert "storage is full" in ended, ended
        page.b.evaluate("Array.from(document.querySelectorAll('#messages button'))"
                        ".find(b => b.textContent === 'Download the records').click()")
        got = wait_for_file(os.path.join(downloads, "Sarn_sys.ini")).decode("latin-1")
        values = parse_ini(got)
        assert values.get("speed") == 55 and "check" in values, got
    finally:
        page.clear_storage()
    return "told %r; the download holds %d bytes of records" % (told[:60], len(got))


def check_corrupt_records(page, ctx):
    """A corrupt or foreign stored value gives the defaults and the game goes on ticking."""
    seen = []
    for name, value, speed in CORRUPT:
        page.clear_storage()
        page.store(value)
        page.open("seed=8")
        p = page.probe()
        assert all(p["total%d" % c] == 0 and p["sub%d" % c] == 0 for c in (1, 2, 3)), (name, p)
        assert p["speed"] == speed, (name, p["speed"])
        t = p["lastTick"]
        page.b.wait_for("marovane.probe().lastTick !== %d" % t, 5, "ticks with " + name)
        if name in SET_ASIDE:
            # No records file: kept aside under another name, said once, and the game saves.
            told = messages_text(page)
            assert "kept aside" in told and SET_ASIDE[name] in told, (name, told)
            aside = page.b.evaluate("localStorage.getItem(%s)" % json.dumps(RECORDS_KEY + ".unusable"))
            assert aside == value, (name, "the value was not kept aside whole")
            close_game(page)
            assert parse_ini(page.stored() or "").get("speed") == 55, (name, page.stored())
            page.open("seed=8")
            assert "kept aside" not in messages_text(page), (name, "told again at the next start")
        seen.append(name)
    page.clear_storage()
    return "defaults and ticks for: " + ", ".join(seen)


def check_manual(page, ctx):
    """The title plate opens the manual in a new tab."""
    page.open("seed=4")
    page.click(*TITLE_PLATE)
    deadline = time.time() + 5
    while time.time() < deadline:
        targets = page.b.call("Target.getTargets")["targetInfos"]
        manual = [t for t in targets if t["type"] == "page" and t["url"].endswith("/Manual.txt")]
        if manual:
            page.b.call("Target.closeTarget", targetId=manual[0]["targetId"])
            return "opened " + manual[0]["url"]
        time.sleep(0.1)
    raise AssertionError("no tab with the manual")


def check_minimise(page, ctx):
    """The minimise mark hides the game behind a restore button that brings it back; the game
    keeps its records when minimised and when the page is hidden."""
    page.clear_storage()
    page.open("seed=4")
    assert page.stored() is None, "records stored before anything asked for them"
    page.b.evaluate("Object.defineProperty(document, 'visibilityState', {get: () => 'hidden',"
                    " configurable: true}); document.dispatchEvent(new Event('visibilitychange'))")
    page.b.wait_for("localStorage.getItem(%s) !== null" % json.dumps(RECORDS_KEY), 3,
                    "the records to be saved when the page is hidden")
    page.b.evaluate("delete document.visibilityState; localStorage.clear()")
    page.click(752, 13)
    page.b.wait_for("document.getElementById('game').style.visibility === 'hidden' && "
                    "!document.getElementById('restore').hidden", 3, "the game to be hidden")
    page.b.wait_for("localStorage.getItem(%s) !== null" % json.dumps(RECORDS_KEY), 3,
                    "the records to be saved when minimised")
    page.b.evaluate("document.getElementById('restore').click()")
    page.b.wait_for("document.getElementById('game').style.visibility === 'visible'", 3)
    t = page.probe()["lastTick"]
    page.b.wait_for("marovane.probe().lastTick !== %d" % t, 5, "ticks after the restore")
    return "records saved when hidden and when minimised; hidden, restored, ticking"


def check_audio_idle(page, ctx):
    """The audio context runs only while something sounds: with the music it stays running;
    without it the context is suspended a few seconds after the last sound, resumed for a
    clip (a middle-button press sounds one), and suspended again."""
    page.open("seed=11")
    page.click(*DRAG_SPOT)
    page.b.wait_for("marovane.sound().music", 10, "the music")
    time.sleep(4)
    s = page.b.evaluate("marovane.sound()")
    assert s["state"] == "running" and s["suspends"] == 0, "with the music playing: %s" % s

    def check():
        page.open("seed=11")
        page.click(*DRAG_SPOT)
        page.b.wait_for("marovane.sound().clips === 22", 10, "the clips to be decoded")
        page.b.wait_for("marovane.sound().state === 'suspended'", 8, "the silent page's context to be suspended")
        started = page.b.evaluate("marovane.sound().started")
        page.press(*DRAG_SPOT, button="middle")
        page.release(*DRAG_SPOT, button="middle")
        page.b.wait_for("marovane.sound().started === %d && marovane.sound().state === 'running'"
                        % (started + 1), 3, "the clip to resume the context")
        page.b.wait_for("marovane.sound().state === 'suspended' && marovane.sound().suspends === 2", 8,
                        "the context to be suspended again after the clip")
        return "running with the music; without it suspended, resumed for a clip, suspended again"
    # No music: its file cannot be fetched.
    return with_page_script(page, "const f = window.fetch; window.fetch = (u, o) => "
                            "String(u).includes('Lunko') ? Promise.reject(new Error('blocked')) : f(u, o);",
                            check)


def check_no_audio(page, ctx):
    """Without Web Audio the page says so and plays silently: clicks, keys and catches work."""
    def check():
        page.open("seed=11")
        notices = page.b.evaluate("document.getElementById('notices').textContent")
        assert "Sound is off" in notices, notices
        page.click(*DRAG_SPOT)
        assert page.b.evaluate("marovane.sound().state") == "none"
        steer_to_catch(page)  # the catch's clip is asked for and nothing breaks
        page.hold("space")
        page.hold("space", False)
        t = page.probe()["lastTick"]
        page.b.wait_for("marovane.probe().lastTick !== %d" % t, 5, "ticks")
        return "notice %r; caught and ticking" % notices
    return with_page_script(page, "delete window.AudioContext; delete window.webkitAudioContext;", check)


def check_no_storage(page, ctx):
    """When the browser refuses storage the page says so at once, the game plays, and the
    close tells in a message that the records were not saved."""
    script = ("Object.defineProperty(window, 'localStorage', { configurable: true, get() {"
              " throw new DOMException('The storage is disabled', 'SecurityError'); } });")

    def check():
        page.open("seed=4")
        notices = page.b.evaluate("document.getElementById('notices').textContent")
        assert "Records cannot be kept" in notices, notices
        # The game too says once that it cannot read the records; the player dismisses it
        # (it stands over the skin's top right, where the close box is).
        told = page.b.evaluate("Array.from(document.querySelectorAll('#messages .message'))"
                               ".map(m => m.firstChild.textContent.replace(/\\s+/g, ' ')).join('|')")
        assert "storage is unavailable" in told and "cannot be saved" in told, told
        page.b.evaluate("document.querySelectorAll('#messages .message button')"
                        ".forEach(b => b.click())")
        page.click(*CLOSE_BOX)
        page.b.wait_for("marovane.ended", 5, "the close")
        # Told once at the start, the close says it again only in the page's end text.
        ended = page.b.evaluate("document.getElementById('ended-text').textContent")
        assert "could not be saved" in ended, ended
        return "notice and message shown: %r; at the close: %r" % (told, ended)
    return with_page_script(page, script, check)


CHECKS = [check_first_frame, check_outside_press, check_keys, check_drag, check_scaled,
          check_narrow_bar,
          check_catch_and_carry,
          check_records, check_records_file_and_picture, check_corrupt_records, check_first_tick,
          check_load_refuses_other_files, check_two_tabs, check_junk_before_the_header,
          check_storage_full, check_manual,
          check_minimise, check_no_burst, check_audio_idle, check_no_audio, check_no_storage] + page_mobile.CHECKS


class Context:
    sim = None
    scored = None
    page = None    # the built page's folder
    shots = None   # a folder for screenshots, or None


def run_checks(args):
    ctx = Context()
    ctx.sim = args.sim
    ctx.page = args.page
    ctx.shots = args.shots
    server = Server(args.page)
    browser = Browser()
    page = Page(browser, server.url)
    passed = failed = 0
    try:
        for check in CHECKS:
            name = check.__name__[len("check_"):]
            try:
                detail = check(page, ctx)
                passed += 1
                print("PASS %s: %s" % (name, detail), flush=True)
            except (AssertionError, CdpError, subprocess.CalledProcessError) as e:
                failed += 1
                print("FAIL %s: %s" % (name, e), flush=True)
                if not isinstance(e, AssertionError):
                    traceback.print_exc()
            if args.shots:
                browser.screenshot(os.path.join(args.shots, name + ".png"))
        errors = browser.console_errors()
        if errors:
            failed += 1
            print("FAIL console: %d error(s):\n  %s" % (len(errors), "\n  ".join(errors)))
        else:
            passed += 1
            print("PASS console: no error over all checks")
    finally:
        browser.close()
        server.close()
    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 and passed > 0 else 1


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--page", required=True, help="the built page (build-web)")
    ap.add_argument("--sim", required=True, help="the native simulator, marovane-sim")
    ap.add_argument("--shots", help="a folder for a screenshot after each check")
    args = ap.parse_args()
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    return run_checks(args)


if __name__ == "__main__":
    sys.exit(main())
