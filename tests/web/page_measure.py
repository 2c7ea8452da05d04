#!/usr/bin/python3
"""The browser build's figures: build-web/ served locally in headless Chromium, against the
native build and against floors measured in the same run.

    page_measure.py --page build-web [--native-bench build/bench/marovane_bench]
                    [--native-game build-rel/marovane --exec-timed EXEC_TIMED] [--wasm-tick ...]

It prints the download size, the load to the first frame, the cost of a tick and the CPU share.
"""
import argparse
import gzip
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser, Server  # noqa: E402
from page_lib import DRAG_SPOT, Page  # noqa: E402


# The browser's own floor: a page with the game's canvas and style that does nothing but put
# four sprite-sized rectangles on the canvas at the game's default pace (55 ms).
FLOOR_PAGE = """<!doctype html><html><head><meta charset="utf-8"><link rel="stylesheet" href="page.css">
</head><body><div id="stage"><canvas id="game" width="788" height="567" style="visibility:visible">
</canvas></div><script>
const ctx = document.getElementById('game').getContext('2d', {desynchronized: true});
const img = ctx.createImageData(788, 567), px = new Uint32Array(img.data.buffer);
for (let i = 0; i < px.length; ++i) px[i] = 0xff000000 | Math.imul(i, 2654435761);
ctx.putImageData(img, 0, 0);
let n = 0;
(function step() {
  ++n;
  for (let k = 0; k < 4; ++k) {
    const x = 60 + (n * 6 + k * 150) % 500, y = 100 + k * 60;
    for (let r = y; r < y + 140; ++r) for (let c = x; c < x + 103; ++c) px[r * 788 + c] ^= 0xffffff;
    ctx.putImageData(img, 0, 0, x, y, 109, 140);
  }
  setTimeout(step, 55);
})();
</script></body></html>
"""


def floor_cpu(page_dir, seconds):
    """CPU share of the browser showing the floor page, over SECONDS."""
    floor = tempfile.mkdtemp(prefix="marovane-floor-")
    with open(os.path.join(floor, "index.html"), "w") as f:
        f.write(FLOOR_PAGE)
    with open(os.path.join(page_dir, "page.css")) as src, open(os.path.join(floor, "page.css"), "w") as f:
        f.write(src.read())
    server, browser = Server(floor), Browser()
    try:
        browser.evaluate("location.href = %s" % json.dumps(server.url + "index.html"))
        time.sleep(3)
        cpu0, t0 = browser.cpu_seconds(), time.time()
        time.sleep(seconds)
        return 100 * (browser.cpu_seconds() - cpu0) / (time.time() - t0)
    finally:
        browser.close()
        server.close()
        shutil.rmtree(floor, ignore_errors=True)


def native_game_figures(args, seconds=30, starts=7):
    """The native game under a private Xvfb (tools/native_figures.sh, the window tests'
    harness): exec to its first presented frame (median of STARTS), and the median of its
    ticks with drawing and presentation over SECONDS of the same steering as the page's."""
    if not args.native_game or not args.exec_timed:
        return None
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                          "native_figures.sh")
    out = subprocess.run([script, args.native_game, args.exec_timed, str(seconds), str(starts)],
                         check=True, capture_output=True, text=True).stdout
    got = dict(line.split() for line in out.splitlines() if len(line.split()) == 2)
    number = lambda k: None if got.get(k, "nan") == "nan" else float(got[k])
    return {"first_frame": number("first_frame_ms"), "tick": number("tick_ms"),
            "ticks": int(got.get("ticks", 0))}


def native_figures(args):
    """The native build's start-up to the first frame and its roaming tick, from its benchmark."""
    if not args.native_bench or not os.path.exists(args.native_bench):
        return None
    r = subprocess.run([args.native_bench, "--benchmark_filter=BM_StartupToFirstFrame|BM_RoamingTick/1",
                        "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true",
                        "--benchmark_format=json"], check=True, capture_output=True, text=True)
    res = {}
    for b in json.loads(r.stdout)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0}[b["time_unit"]]
            res[b["run_name"]] = b["real_time"] * scale
    return res


def steer(page, browser, seconds):
    """Steers in turns for SECONDS, catching and carrying as it comes: the browser's CPU
    seconds and the time before and after."""
    cpu0, t0 = browser.cpu_seconds(), time.time()
    moves = ["right", "down", "left", "up"]
    i = 0
    while time.time() - t0 < seconds:
        k = moves[i % 4]
        page.hold(k)
        time.sleep(1.5)
        page.hold(k, False)
        i += 1
    return cpu0, t0, browser.cpu_seconds(), time.time()


def measure(args):
    files = ["index.html", "page.css", "marovane.wasm", "manifest.webmanifest"] + sorted(
        f for f in os.listdir(args.page) if f.endswith(".js"))
    files = [f for f in files if os.path.exists(os.path.join(args.page, f))]
    raw = sum(os.path.getsize(os.path.join(args.page, f)) for f in files)
    packed = sum(len(gzip.compress(open(os.path.join(args.page, f), "rb").read(), 9)) for f in files)
    music = os.path.getsize(os.path.join(args.page, "Lunko.opus")) if os.path.exists(
        os.path.join(args.page, "Lunko.opus")) else 0
    print("download before the music: %.2f MB (%.2f MB gzip-compressed); the music %.2f MB"
          % (raw / 1e6, packed / 1e6, music / 1e6))
    native = native_figures(args)
    game = native_game_figures(args)
    floor = floor_cpu(args.page, 30)
    server = Server(args.page)
    browser = Browser()
    page = Page(browser, server.url)
    try:
        loads, starts = [], []
        for i in range(7):
            page.open("seed=%d" % (i + 1), paused=True)
            loads.append(browser.evaluate("marovane.firstFrameAt"))
            starts.append(browser.evaluate("marovane.startMs"))
        load = statistics.median(loads)
        line = ("load to first frame (local server, 7 loads, the first with an empty cache):"
                " median %.0f ms, first %.0f ms, fastest %.0f ms; of which the game's start-up"
                " %.0f ms (median)" % (load, loads[0], min(loads), statistics.median(starts)))
        if game and game["first_frame"]:
            n = game["first_frame"]
            line += ("; the native game from exec to its first presented frame %.1f ms: %.1fx"
                     % (n, load / n))
        if native and "BM_StartupToFirstFrame" in native:
            n = native["BM_StartupToFirstFrame"]
            line += ("; the native in-process start-up alone (benchmark) %.1f ms: %.1fx"
                     % (n, load / n))
        print(line)
        page.open("seed=2")
        page.click(*DRAG_SPOT)
        browser.evaluate("marovane.tickTimes.length = 0; marovane.presentTimes.length = 0")
        # A minute of play: steering in turns, catching and carrying as it comes.
        cpu0, t0, cpu1, t1 = steer(page, browser, 60)
        ticks = browser.evaluate("marovane.tickTimes")
        puts = browser.evaluate("marovane.presentTimes")
        tick = statistics.median(ticks)
        line = ("a tick with drawing and presentation in the page (median of %d): %.3f ms, of which"
                " %.3f ms putting pixels on the canvas" % (len(ticks), tick, statistics.median(puts)))
        if game and game["tick"]:
            n = game["tick"]
            line += ("; the native game's tick with drawing and presentation (median of %d, same"
                     " steering) %.3f ms: %.1fx" % (game["ticks"], n, tick / n))
        if native and "BM_RoamingTick/1" in native:
            n = native["BM_RoamingTick/1"]
            line += "; the native benchmark's roaming tick (no presentation) %.3f ms: %.1fx" % (n, tick / n)
        print(line)
        print("the same in means: %.3f ms a tick, %.3f ms on the canvas"
              % (statistics.mean(ticks), statistics.mean(puts)))
        if args.wasm_tick and native and "BM_RoamingTick/1" in native:
            r = subprocess.run(["/usr/bin/node", "--no-experimental-fetch", args.wasm_tick],
                               check=True, capture_output=True, text=True)
            wasm = float(r.stdout.split()[-1]) / 1000
            n = native["BM_RoamingTick/1"]
            print("the native benchmark's roaming tick as wasm under node: %.3f ms, %.1fx native"
                  % (wasm, wasm / n))
        share = 100 * (cpu1 - cpu0) / (t1 - t0)
        print("CPU of the browser (all its processes) over %.0f s of play: %.1f %% of a core;"
              " the same browser showing a page that only puts four sprite-sized rectangles on"
              " the same canvas at the same pace: %.1f %%; the game's page above that floor:"
              " %.1f points" % (t1 - t0, share, floor, share - floor))
        # Silent: the page without its music (its file cannot be fetched), so the audio context
        # is suspended while nothing sounds; steered as above, minus its first seconds.
        ident = browser.send("Page.addScriptToEvaluateOnNewDocument", source=(
            "const f = window.fetch; window.fetch = (u, o) => String(u).includes('Lunko') ?"
            " Promise.reject(new Error('no music')) : f(u, o);"))["identifier"]
        try:
            page.open("seed=2")
            page.click(*DRAG_SPOT)
            time.sleep(5)
            cpu0, t0, cpu1, t1 = steer(page, browser, 30)
            state = browser.evaluate("marovane.sound().state")
        finally:
            browser.send("Page.removeScriptToEvaluateOnNewDocument", identifier=ident)
        silent = 100 * (cpu1 - cpu0) / (t1 - t0)
        print("CPU of the browser over %.0f s of play without the music (audio context %s at"
              " the end): %.1f %% of a core, %.2fx the floor page's %.1f %%"
              % (t1 - t0, state, silent, silent / floor, floor))
        errors = browser.console_errors()
        print("console errors: %d" % len(errors))
    finally:
        browser.close()
        server.close()
    return 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--page", required=True, help="the built page (build-web)")
    ap.add_argument("--native-bench", help="the native benchmark, marovane_bench")
    ap.add_argument("--native-game", help="the native game (marovane), run under a private Xvfb")
    ap.add_argument("--exec-timed", help="tools/perf/exec_timed.cpp built")
    ap.add_argument("--wasm-tick", help="the benchmark's roaming tick built as wasm (web_tick_timing.js)")
    return measure(ap.parse_args())


if __name__ == "__main__":
    sys.exit(main())
