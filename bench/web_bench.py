#!/usr/bin/env python3
"""The web build's figures beside the desktop build's, on this machine (not a test).

    bench/web_bench.py --site build/web/site --server build/release/tumbrix-server \
        --desktop build/release/tumbrix [--seconds 12] [--display :15]

Web, in headless Chromium (WebGL on SwiftShader) at 540 x 960, the page served by a local
tumbrix-server: start to menu (a second launch, from navigation to the START button), frames
per second and the main thread's work per frame while the autopilot plays the first levels (the same
seed on both sides), and peak memory (wasm memory, JS heap). Desktop: the same autoplay in a
540 x 960 window on an X display (Xvfb when --display names one that is not running): its
processor time per frame and peak resident memory.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser_test import Page, Server  # noqa: E402
from devtools import Browser  # noqa: E402

SEED = 7

MENU_WATCH = """
const watch = setInterval(() => {
  const state = window.Module && Module.tumbrixState && Module.tumbrixState();
  if (state && state.buttons.some((b) => b.caption === "START") &&
      !state.texts.some((t) => t.text === "Preparing...")) {
    window.tumbrixMenuAt = performance.now();
    clearInterval(watch);
  }
}, 20);
"""

# Around each of the loop's frames: how long the frame's own work took (wasm and the GL calls
# it makes), how many frames ran, and the largest wasm memory seen.
MEASURE = """
(() => {
  const m = { frames: 0, work: 0, start: performance.now(), peak: 0, late: 0 };
  let t0 = 0, last = 0;
  Module.preMainLoop = () => {
    t0 = performance.now();
    if (last && t0 - last > 25) m.late++;
    last = t0;
  };
  Module.postMainLoop = () => {
    m.work += performance.now() - t0;
    m.frames++;
    m.peak = Math.max(m.peak, HEAP8.length);
  };
  window.tumbrixMeasure = m;
})()
"""


def web_figures(args):
    server = Server(args.server, args.site)
    browser = Browser(540, 960)
    page = Page(browser)
    try:
        # A first launch (the tutorial) stores a player; the second goes to the menu.
        browser.load(server.origin + "/")
        page.wait_for_text("HOLD ANYWHERE", 30)
        browser.wait_for("the settings in IndexedDB",
                         lambda: (page.state() or {"store": {}})["store"].get("uid") and
                         browser.evaluate("Module.tumbrixSynced()"), 20)
        # The page itself notes when START first shows, from its navigation's start.
        browser.send("Page.addScriptToEvaluateOnNewDocument", source=MENU_WATCH)
        menus = []
        for _ in range(3):
            browser.reload()
            menus.append(browser.wait_for("the menu", lambda: browser.evaluate_or_none(
                "window.tumbrixMenuAt"), 30) / 1000)
        # Autoplay from a fresh profile, as the desktop run below.
        browser.send("Storage.clearDataForOrigin", origin=server.origin, storageTypes="all")
        browser.load(f"{server.origin}/?autoplay=20&seed={SEED}")
        page.wait_started()
        browser.wait_for("play", lambda: page.button("pauseButton"), 30)
        time.sleep(2)
        browser.evaluate(MEASURE)
        cpu0 = tree_cpu_seconds(browser.process.pid)
        time.sleep(args.seconds)
        m = browser.evaluate("window.tumbrixMeasure")
        cpu = tree_cpu_seconds(browser.process.pid) - cpu0
        peaks = browser_peaks_mb(browser.process.pid)
        # SDL draws through WebGL when the canvas holds a WebGL context.
        gl_canvas = browser.evaluate("!!Module.canvas.getContext('webgl') || "
                                     "!!Module.canvas.getContext('webgl2')")
        elapsed = browser.evaluate("(performance.now() - window.tumbrixMeasure.start) / 1000")
        browser.send("Performance.enable")
        metrics = {x["name"]: x["value"] for x in browser.send("Performance.getMetrics")["metrics"]}
        renderer = browser.evaluate(
            "(() => { const c = document.createElement('canvas').getContext('webgl');"
            " const d = c && c.getExtension('WEBGL_debug_renderer_info');"
            " return d ? c.getParameter(d.UNMASKED_RENDERER_WEBGL) : 'unknown'; })()")
        return {
            "start_to_menu_s": menus,
            "fps": m["frames"] / elapsed,
            "frames_over_25ms_apart": m["late"],
            "browser_cpu_ms_per_frame": 1000 * cpu / max(1, m["frames"]),
            "frame_work_ms": m["work"] / max(1, m["frames"]),
            "wasm_memory_peak_mb": m["peak"] / 2**20,
            "js_heap_mb": metrics.get("JSHeapTotalSize", 0) / 2**20,
            "renderer_peak_rss_mb": peaks.get("renderer", 0),
            "gpu_process_peak_rss_mb": peaks.get("gpu-process", 0),
            "game_draws_with_webgl": gl_canvas,
            "gl": renderer,
        }
    finally:
        browser.close()
        server.stop()


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def tree_cpu_seconds(root):
    """Processor time of a process and all its descendants (the browser's renderer, GPU and
    other helpers)."""
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    parents[int(entry)] = int(f.read().rsplit(")", 1)[1].split()[1])
            except OSError:
                pass
    total, todo = 0.0, [root]
    while todo:
        pid = todo.pop()
        try:
            total += cpu_seconds(pid)
        except OSError:
            pass
        todo += [p for p, parent in parents.items() if parent == pid]
    return total


def browser_peaks_mb(root):
    """Peak resident memory of the browser's renderer and GPU processes."""
    peaks = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                cmd = f.read().decode(errors="replace")  # chromium rewrites it: spaces, not NULs
            m = re.search(r"--type=([\w-]+)", cmd)
            kind = m.group(1) if m else None
            if kind in ("renderer", "gpu-process") and is_descendant(int(entry), root):
                peaks[kind] = max(peaks.get(kind, 0), peak_rss_mb(int(entry)))
        except OSError:
            pass
    return peaks


def is_descendant(pid, root):
    while pid > 1:
        if pid == root:
            return True
        with open(f"/proc/{pid}/stat") as f:
            pid = int(f.read().rsplit(")", 1)[1].split()[1])
    return False


def peak_rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        return int(re.search(r"VmHWM:\s+(\d+)", f.read()).group(1)) / 1024


def desktop_figures(args):
    xvfb = None
    env = dict(os.environ, DISPLAY=args.display)
    display_file = f"/tmp/.X11-unix/X{args.display.lstrip(':')}"
    if not os.path.exists(display_file):
        xvfb = subprocess.Popen(["Xvfb", args.display, "-screen", "0", "1080x1920x24"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1)
    data = tempfile.mkdtemp(prefix="tumbrix-web-bench-")
    game = subprocess.Popen([args.desktop, "--data-dir", data, "--autoplay", "20", "--seed",
                             str(SEED), "--api", "http://127.0.0.1:9/api"], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(6)  # loader, tutorial start
        c0, t0 = cpu_seconds(game.pid), time.monotonic()
        time.sleep(args.seconds)
        c1, t1 = cpu_seconds(game.pid), time.monotonic()
        rss = peak_rss_mb(game.pid)
    finally:
        game.terminate()
        game.wait()
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(data, ignore_errors=True)
    cpu_per_second = (c1 - c0) / (t1 - t0)
    return {"cpu_ms_per_s": 1000 * cpu_per_second,
            "frame_work_ms_at_60fps": 1000 * cpu_per_second / 60,
            "peak_rss_mb": rss}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True)
    parser.add_argument("--server", required=True)
    parser.add_argument("--desktop", required=True)
    parser.add_argument("--seconds", type=float, default=12)
    parser.add_argument("--display", default=":15")
    args = parser.parse_args()
    web = web_figures(args)
    desktop = desktop_figures(args)
    print(json.dumps({"web": web, "desktop": desktop}, indent=2))
    print(f"web: {web['fps']:.1f} fps in play, {web['frame_work_ms']:.2f} ms of frame work "
          f"({web['browser_cpu_ms_per_frame']:.2f} ms of the browser's processor time); "
          f"desktop: {desktop['frame_work_ms_at_60fps']:.2f} ms a frame "
          f"(web/desktop {web['frame_work_ms'] / desktop['frame_work_ms_at_60fps']:.2f}); "
          f"start to menu {min(web['start_to_menu_s']):.2f} to {max(web['start_to_menu_s']):.2f} s")


if __name__ == "__main__":
    main()
