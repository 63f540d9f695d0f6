#!/usr/bin/env python3
"""The web build played in headless Chromium, as a player would, against a real leaderboard.

    tests/web/browser_test.py --site build/web/site --server build/release/tumbrix-server \
        --out build/web-test

Starts tumbrix-server on a free port serving the built page (--web), opens the page in a
fresh headless Chromium, plays the first level's tutorial (drag and release to fling), goes
back to the menu, taps START, flings, reloads the page and checks what was stored survived in
IndexedDB, and compares the rank the game shows with the server's board. Screenshots of the
menu and of play go to --out. The game's page state (Module.tumbrixState()) tells where the
buttons are and what the texts say; the input is the browser's own mouse, touch and keys.
"""
import argparse
import functools
import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser  # noqa: E402

ARGS = None
WIDTH, HEIGHT = 540, 960
# A fling from just above the ball straight up the screen, and a short pull down (the
# tutorial's aiming steps, which keep the ball in its box).
FLING_FROM = (270, 800)
FLING_TO = (270, 600)
FLING_LEFT = (170, 620)
FLING_RIGHT = (370, 620)
PULL_FROM = (270, 700)
PULL_TO = (270, 850)


class Server:
    """tumbrix-server on a free port with a board of its own, serving the page."""

    def __init__(self, binary, site, extra=()):
        self.folder = tempfile.mkdtemp(prefix="tumbrix-web-test-")
        self.process = subprocess.Popen(
            [binary, "--port", "0", "--db", os.path.join(self.folder, "board.sqlite"),
             "--web", site] + list(extra), stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        m = re.search(r"http://([\d.]+):(\d+)/api", line)
        if not m:
            self.stop()
            raise RuntimeError("tumbrix-server did not start: " + line)
        self.origin = f"http://{m.group(1)}:{m.group(2)}"
        # Whatever else it prints is read and dropped, so a full pipe never stalls it.
        threading.Thread(target=self.process.stdout.read, daemon=True).start()

    def board(self, uid):
        with urllib.request.urlopen(f"{self.origin}/api/basic/tx/start/get/{uid}",
                                    timeout=10) as r:
            return json.load(r)

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.process.stdout.close()
        shutil.rmtree(self.folder, ignore_errors=True)


class StaticSite:
    """The built page served by a plain web server of its own (another origin than the
    leaderboard's), on a free port."""

    def __init__(self, site):
        handler = functools.partial(QuietHandler, directory=site)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.origin = f"http://127.0.0.1:{self.httpd.server_address[1]}"
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


class Page:
    """The game's page in the browser, read through its page state."""

    def __init__(self, browser):
        self.browser = browser

    def state(self):
        return self.browser.evaluate_or_none(
            "typeof Module !== 'undefined' && Module.tumbrixState ? Module.tumbrixState() : null")

    def texts(self, state=None):
        return [t["text"] for t in (state or self.state())["texts"]]

    def text_at(self, suffix, state=None):
        for t in (state or self.state())["texts"]:
            if t["path"].endswith(suffix):
                return t["text"]
        return None

    def button(self, name, state=None):
        for b in (state or self.state() or {"buttons": []})["buttons"]:
            if name in (b["name"], b["caption"]):
                return b
        return None

    def wait_started(self, timeout=30):
        return self.browser.wait_for("the game's first frames",
                                     lambda: (s := self.state()) and s["frame"] > 0 and s,
                                     timeout)

    def wait_for_text(self, text, timeout):
        return self.browser.wait_for(f"the text {text!r}",
                                     lambda: (s := self.state()) and text in self.texts(s) and s,
                                     timeout)

    def wait_for_button(self, name, timeout):
        return self.browser.wait_for(f"the button {name}", lambda: self.button(name), timeout)

    def tap_button(self, name, timeout=10):
        b = self.wait_for_button(name, timeout)
        self.browser.tap(b["x"], b["y"])

    def score(self):
        value = self.text_at("score/value")
        return int(value) if value and value.isdigit() else None


class BrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        os.makedirs(ARGS.out, exist_ok=True)
        cls.server = Server(ARGS.server, ARGS.site)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def setUp(self):
        # A browser of its own, on a fresh profile: each test starts as a first launch.
        self.browser = Browser(WIDTH, HEIGHT)
        # A phone's screen: touch as well as the mouse.
        self.browser.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        self.page = Page(self.browser)

    def tearDown(self):
        self.browser.close()

    def shot(self, name):
        self.browser.screenshot(os.path.join(ARGS.out, name))

    def assertNoPageErrors(self):
        errors = self.browser.console_errors()
        self.assertEqual(errors, [], "the page threw: " + json.dumps(errors)[:2000])

    def fling_until(self, what, done, timeout, start=FLING_FROM, end=FLING_TO, drag=None):
        """Flings up the screen (with the mouse unless told) until done() gives something
        true; returns it. `end` may be a list of drag ends, taken in turn."""
        deadline = time.monotonic() + timeout
        ends = end if isinstance(end, list) else [end]
        flings = 0
        while time.monotonic() < deadline:
            (drag or self.browser.drag)(start, ends[flings % len(ends)])
            flings += 1
            settle = time.monotonic() + 3
            while time.monotonic() < settle:
                value = done()
                if value:
                    return value
                time.sleep(0.2)
        self.fail(f"no {what} after {timeout} s of flings")

    def play_tutorial(self):
        """Level 1's tutorial on a first launch: hold and aim with a finger, then hit the
        enemy with the mouse. Returns the score seen once the enemy is hit."""
        self.page.wait_for_text("HOLD ANYWHERE", 30)
        self.fling_until("enemy to hit", lambda: "HIT THE ENEMY!" in self.page.texts(), 40,
                         PULL_FROM, PULL_TO, self.browser.touch_drag)
        return self.fling_until(
            "score in the tutorial",
            lambda: (self.page.score() or 0) > 0 and self.page.score() or self.page.button(
                "START") and -1, 60)

    def wait_for_uid(self):
        return self.browser.wait_for("a stored player id",
                                     lambda: (self.page.state() or {"store": {}})["store"].get("uid"),
                                     20)

    def test_play_store_and_rank(self):
        started = time.monotonic()
        self.browser.load(self.server.origin + "/")
        self.page.wait_started()
        print(f"page to first frame: {time.monotonic() - started:.2f} s")
        uid = self.wait_for_uid()

        # A first launch plays level 1's tutorial: hold, drag to aim, release to fling at the
        # enemy. The hit scores, then the menu comes.
        self.page.wait_for_text("HOLD ANYWHERE", 30)
        self.shot("tutorial.png")
        self.assertGreater(self.play_tutorial(), 0, "the hit in the tutorial scores")
        menu = self.page.wait_for_text("START", 30)
        self.assertIn("LEVEL", self.page.texts(menu))

        # START plays a level: the pause button shows and the menu goes.
        self.page.tap_button("START")
        self.page.wait_for_button("pauseButton", 20)
        self.browser.wait_for("the menu to go", lambda: not self.page.button("START"), 10)
        time.sleep(1.5)
        self.shot("play.png")
        before = self.page.score()
        self.assertIsNotNone(before, "the score shows in play")
        # Straight up, then up to either side: a ball against a wall flung straight up can
        # miss the enemies for a long time. On two cores the game runs slowly in a browser
        # drawing in software, and the first hit took more than 90 s there.
        self.fling_until("change of the score in play",
                         lambda: (s := self.page.score()) is not None and s != before, 240,
                         end=[FLING_TO, FLING_LEFT, FLING_RIGHT])
        self.assertNoPageErrors()

        # What was stored survives a reload (IndexedDB): the same player, level and session
        # count one up.
        self.browser.wait_for("the settings to reach IndexedDB",
                              lambda: self.browser.evaluate("Module.tumbrixSynced()"), 10)
        stored = self.page.state()["store"]
        self.browser.reload()
        # Read back before the first frame: a first launch has no player id then.
        again = self.page.wait_started()
        self.assertEqual(again["store"].get("uid"), uid)
        self.assertEqual(again["store"].get("savedLevel"), stored.get("savedLevel"))
        self.assertEqual(again["store"].get("hiscore"), stored.get("hiscore"))
        self.page.wait_for_text("START", 30)
        # The menu is built under the loading screen: the shot waits until that has gone.
        menu = self.browser.wait_for("the loading screen to go",
                                     lambda: (s := self.page.state())
                                     and "Preparing..." not in self.page.texts(s) and s, 30)
        time.sleep(1)  # the menu's entrance tweens settle
        self.shot("menu.png")
        level = self.page.texts(menu)[self.page.texts(menu).index("LEVEL") + 1]
        self.assertEqual(level, stored.get("savedLevel", "1"))

        # The game saved its player to the server and reads its rank back from there.
        def rank_on_screen():
            for text in self.page.texts():
                m = re.search(r"#(\d+)", text)
                if m:
                    return int(m.group(1))
            return None

        shown = self.browser.wait_for("the rank on the menu", rank_on_screen, 20)
        board = self.server.board(uid)
        mine = [row for row in board["top10"] + board["rest"] if row["uid"] == uid]
        self.assertTrue(mine, f"the server has no record of {uid}: {board}")
        self.assertEqual(mine[0]["rank"], shown)
        self.assertEqual(board["rank"], shown)
        self.assertEqual(mine[0]["score"], int(self.page.state()["store"].get("hiscore", "0")))
        self.assertNoPageErrors()

    def test_escape_and_back_gesture_are_the_back_key(self):
        self.browser.load(self.server.origin + "/")
        self.page.wait_started()
        # Whatever shows first, START is reached through the tutorial or straight away.
        self.browser.wait_for("the menu or the tutorial",
                              lambda: self.page.button("START") or self.page.button(
                                  "pauseButton"), 30)
        if not self.page.button("START"):
            self.play_tutorial()
        self.page.tap_button("START")
        self.page.wait_for_button("pauseButton", 20)
        time.sleep(1)
        # In play the back key opens the quit dialog and closes it again: Escape opens it,
        # the back gesture (history back) closes it.
        def buttons():
            return {b["path"] for b in self.page.state()["buttons"]}

        playing = buttons()
        self.browser.key("Escape", "Escape", 27)
        dialog = self.browser.wait_for("the quit dialog", lambda: buttons() - playing, 10)
        self.browser.evaluate("history.back()")
        self.browser.wait_for("the quit dialog to close", lambda: not buttons() & dialog, 10)
        self.browser.key("Escape", "Escape", 27)
        self.browser.wait_for("the quit dialog again", lambda: buttons() & dialog, 10)
        self.assertNoPageErrors()


class CrossOriginTest(unittest.TestCase):
    """The page served from elsewhere (?api= points it at the leaderboard): the browser asks
    the server first (a preflight, the save carries the install secret header), and the
    server lets the page's origin in (--allow-origin)."""

    def setUp(self):
        self.site = StaticSite(ARGS.site)
        self.server = Server(ARGS.server, ARGS.site, ["--allow-origin", self.site.origin])
        self.browser = Browser(WIDTH, HEIGHT)
        self.page = Page(self.browser)

    def tearDown(self):
        self.browser.close()
        self.server.stop()
        self.site.stop()

    def test_save_and_rank_from_another_origin(self):
        self.browser.load(f"{self.site.origin}/?api={self.server.origin}/api")
        self.page.wait_started()
        uid = self.browser.wait_for(
            "a stored player id", lambda: (self.page.state() or {"store": {}})["store"].get(
                "uid"), 20)

        def on_board():
            board = self.server.board(uid)
            return any(row["uid"] == uid for row in board["top10"]) and board

        board = self.browser.wait_for("the player on the server's board", on_board, 20)
        rank = self.browser.wait_for(
            "the rank read back", lambda: self.page.state()["store"].get("rankVal"), 20)
        self.assertEqual(int(rank), board["rank"])
        errors = self.browser.console_errors()
        self.assertEqual(errors, [], "the page threw: " + json.dumps(errors)[:2000])


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True, help="the built page's folder")
    parser.add_argument("--server", required=True, help="the tumbrix-server binary")
    parser.add_argument("--out", required=True, help="where the screenshots go")
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
