"""A small client of Chromium's DevTools protocol over its websocket (standard library only).

Starts a headless Chromium on a fresh profile, opens one page and sends protocol commands to
it: load, evaluate JavaScript, mouse and touch input, screenshots.
"""
import base64
import json
import os
import re
import shutil
import socket
import struct
import subprocess
import tempfile
import threading
import time
import urllib.parse


class DevToolsError(Exception):
    pass


def find_chromium():
    """Chromium from TUMBRIX_CHROMIUM, else the first of its usual names on PATH."""
    wanted = os.environ.get("TUMBRIX_CHROMIUM")
    if wanted:
        return wanted
    for name in ("chromium", "chromium-browser", "google-chrome", "chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise DevToolsError("no chromium on PATH (install Debian's chromium or set TUMBRIX_CHROMIUM)")


def http_get(port, path):
    """The body of a GET on the browser's own HTTP endpoint (it keeps connections open)."""
    with socket.create_connection(("127.0.0.1", port), timeout=10) as s:
        s.sendall(f"GET {path} HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n\r\n".encode())
        reply = b""
        while b"\r\n\r\n" not in reply:
            reply += s.recv(65536)
        head, body = reply.split(b"\r\n\r\n", 1)
        length = int(re.search(rb"(?i)content-length:\s*(\d+)", head).group(1))
        while len(body) < length:
            body += s.recv(65536)
        return body.decode()


class WebSocket:
    """A client websocket: text frames out (masked), text frames in."""

    def __init__(self, url, timeout):
        parts = urllib.parse.urlsplit(url)
        # The browser listens on the IPv4 loopback whatever name its URLs give.
        self.sock = socket.create_connection(("127.0.0.1", parts.port), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        request = (f"GET {parts.path} HTTP/1.1\r\nHost: {parts.hostname}:{parts.port}\r\n"
                   "Upgrade: websocket\r\nConnection: Upgrade\r\n"
                   f"Sec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n")
        self.sock.sendall(request.encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise DevToolsError("websocket closed during the handshake")
            head += chunk
        head, self.pending = head.split(b"\r\n\r\n", 1)
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise DevToolsError("websocket handshake refused: " + head.decode(errors="replace"))

    def send(self, text):
        data = text.encode()
        header = bytearray([0x81])
        if len(data) < 126:
            header.append(0x80 | len(data))
        elif len(data) < 65536:
            header.append(0x80 | 126)
            header += struct.pack(">H", len(data))
        else:
            header.append(0x80 | 127)
            header += struct.pack(">Q", len(data))
        mask = os.urandom(4)
        header += mask
        self.sock.sendall(bytes(header) + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def _read(self, n):
        while len(self.pending) < n:
            chunk = self.sock.recv(1 << 20)
            if not chunk:
                raise DevToolsError("websocket closed")
            self.pending += chunk
        out, self.pending = self.pending[:n], self.pending[n:]
        return out

    def receive(self):
        message = b""
        while True:
            b0, b1 = self._read(2)
            n = b1 & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._read(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._read(8))[0]
            payload = self._read(n)
            opcode = b0 & 0x0F
            if opcode == 8:
                raise DevToolsError("websocket closed by the browser")
            if opcode in (0, 1, 2):
                message += payload
                if b0 & 0x80:
                    return message.decode()

    def close(self):
        self.sock.close()


class Browser:
    """A headless Chromium with one page, driven over the DevTools protocol."""

    def __init__(self, width=540, height=960, timeout=30, extra_flags=()):
        self.timeout = timeout
        self.profile = tempfile.mkdtemp(prefix="tumbrix-chromium-")
        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--enable-unsafe-swiftshader", "--remote-debugging-port=0",
                 f"--user-data-dir={self.profile}", f"--window-size={width},{height}"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        flags += list(extra_flags)
        self.process = subprocess.Popen([find_chromium()] + flags + ["about:blank"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.ws = WebSocket(self._page_socket(self._browser_socket()), timeout)
        self.next_id = 0
        self.events = []
        self.send("Page.enable")
        self.send("Runtime.enable")
        self.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=1, mobile=False)

    def _browser_socket(self):
        deadline = time.monotonic() + self.timeout
        line = b""
        while time.monotonic() < deadline:
            line = self.process.stderr.readline()
            if not line and self.process.poll() is not None:
                break
            m = re.search(rb"DevTools listening on (ws://\S+)", line)
            if m:
                # The rest of its log is read and dropped, so a full pipe never stalls it.
                threading.Thread(target=self.process.stderr.read, daemon=True).start()
                return m.group(1).decode()
        raise DevToolsError("chromium did not start its DevTools endpoint: " +
                            line.decode(errors="replace"))

    def _page_socket(self, browser_url):
        port = urllib.parse.urlsplit(browser_url).port
        deadline = time.monotonic() + self.timeout
        while time.monotonic() < deadline:
            pages = [t for t in json.loads(http_get(port, "/json/list")) if t.get("type") == "page"]
            if pages:
                return pages[0]["webSocketDebuggerUrl"]
            time.sleep(0.1)
        raise DevToolsError("chromium opened no page")

    def send(self, method, **params):
        """Sends a command and returns its result (events that come first are kept)."""
        self.next_id += 1
        mine = self.next_id
        self.ws.send(json.dumps({"id": mine, "method": method, "params": params}))
        deadline = time.monotonic() + self.timeout
        while time.monotonic() < deadline:
            message = json.loads(self.ws.receive())
            if message.get("id") == mine:
                if "error" in message:
                    raise DevToolsError(f"{method}: {message['error']}")
                return message.get("result", {})
            if "method" in message:
                self.events.append(message)
        raise DevToolsError(f"{method}: no answer in {self.timeout} s")

    def evaluate(self, expression):
        """The value of a JavaScript expression (promises are awaited)."""
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise DevToolsError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def load(self, url):
        self.send("Page.navigate", url=url)

    def reload(self):
        """Reloads the page; returns once the new document is there."""
        self.evaluate("window.tumbrixBeforeReload = true")
        self.send("Page.reload", ignoreCache=False)
        self.wait_for("the reloaded page", lambda: self.evaluate_or_none(
            "window.tumbrixBeforeReload === undefined"), self.timeout)

    def evaluate_or_none(self, expression):
        """evaluate(), or None while the page is between two documents."""
        try:
            return self.evaluate(expression)
        except DevToolsError as e:
            if "navigated" in str(e) or "context" in str(e):
                return None
            raise

    def wait_for(self, what, check, timeout):
        """Polls check() until it gives something true; returns it. Fails after `timeout` s."""
        deadline = time.monotonic() + timeout
        while True:
            value = check()
            if value:
                return value
            if time.monotonic() > deadline:
                raise DevToolsError(f"waited {timeout} s for {what}")
            time.sleep(0.1)

    def console_errors(self):
        return [e["params"] for e in self.events if e.get("method") == "Runtime.exceptionThrown"]

    def mouse(self, kind, x, y):
        self.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                  buttons=0 if kind == "mouseReleased" else 1, clickCount=1)

    def tap(self, x, y):
        """A click: a move first (else the pointer is reported where it was), press, release."""
        self.send("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        self.mouse("mousePressed", x, y)
        time.sleep(0.05)
        self.mouse("mouseReleased", x, y)

    def drag(self, start, end, steps=12, seconds=0.3):
        """Press at `start`, move to `end` in steps, release there."""
        self.send("Input.dispatchMouseEvent", type="mouseMoved", x=start[0], y=start[1])
        self.mouse("mousePressed", *start)
        for i in range(1, steps + 1):
            t = i / steps
            x = start[0] + (end[0] - start[0]) * t
            y = start[1] + (end[1] - start[1]) * t
            self.send("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y, button="left",
                      buttons=1)
            time.sleep(seconds / steps)
        self.mouse("mouseReleased", *end)

    def touch_drag(self, start, end, steps=12, seconds=0.3):
        """The same drag with a finger."""
        self.send("Input.dispatchTouchEvent", type="touchStart",
                  touchPoints=[{"x": start[0], "y": start[1]}])
        for i in range(1, steps + 1):
            t = i / steps
            point = {"x": start[0] + (end[0] - start[0]) * t,
                     "y": start[1] + (end[1] - start[1]) * t}
            self.send("Input.dispatchTouchEvent", type="touchMove", touchPoints=[point])
            time.sleep(seconds / steps)
        self.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def key(self, key, code, key_code):
        for kind in ("keyDown", "keyUp"):
            self.send("Input.dispatchKeyEvent", type=kind, key=key, code=code,
                      windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code)

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        try:
            self.send("Browser.close")
        except (DevToolsError, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.ws.close()
        self.process.stderr.close()
        shutil.rmtree(self.profile, ignore_errors=True)
