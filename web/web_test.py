#!/usr/bin/env python3
"""The browser build played in headless Chromium: web/web_test.py BUILD_DIR.

Serves the build on loopback, plays the first level's recorded solution through the page, fails unless the
page reports the level won, then loads the page again on the same browser profile and fails unless the win
was kept. It also takes a phone-sized screenshot and prints the sizes and the time to the first frame."""
import json
import os
import shutil
import struct
import sys
import tempfile
import threading
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
from cdp import Browser  # noqa: E402
from serve import Handler, make_server  # noqa: E402

# The player's first level and the key its win writes.
LEVEL = 0
WIN_KEY = f"WinLevel{LEVEL}"


def play_script():
    with open(os.path.join(ROOT, "assets", "levels", f"{LEVEL}.json")) as f:
        level = json.load(f)
    # Started as a new player starts: the boot, the consent form, then the level as the map opens it.
    return [
        {"until": {"scene": 3}, "timeout": 20},
        {"until": {"active": "ConsentForm"}, "timeout": 5},
        {"call": "ConsentFormOverlay.Accept"},
        {"until": {"active": "CanvasManager"}, "timeout": 5},
        {"wait": 0.5},
        {"call": "CanvasManager.onplayGAME", "args": [LEVEL]},
        {"wait": 1.6},
        *level["solution"],
        {"until": {"active": "WinPopup"}, "timeout": 20},
    ]


# A returning player: the boot reads the store, and the win must be in it from the first frame.
CHECK_SCRIPT = [{"until": {"pref": {"key": WIN_KEY, "equals": 1}}, "timeout": 0.1}]

SCRIPTS = {"/play.json": play_script(), "/check.json": CHECK_SCRIPT}
# What the page asked of the test's own services (remote configuration, analytics collector).
SERVED = {"remote": 0, "events": []}


def services_settings(port):
    return {"services": {"remote_config_url": f"http://127.0.0.1:{port}/remote.json",
                         "analytics_upload_url": f"http://127.0.0.1:{port}/collect"}}


class TestHandler(Handler):
    def answer(self, value):
        body = json.dumps(value).encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        if path in SCRIPTS:
            return self.answer(SCRIPTS[path])
        if path == "/services.json":
            return self.answer(services_settings(self.server.server_address[1]))
        if path == "/remote.json":
            SERVED["remote"] += 1
            return self.answer({"web_test": "1"})
        super().do_GET()

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0) or 0))
        if self.path != "/collect":
            self.send_error(404)
            return
        try:
            batch = json.loads(body)
        except json.JSONDecodeError:
            batch = None
        SERVED["events"].extend(batch if isinstance(batch, list) else [{"unreadable": body[:200].decode("latin-1")}])
        self.answer({"ok": True})


def read_report(browser, timeout):
    """Waits for the page to say a driver run ended; returns (title, report or None)."""
    title = browser.wait_for("document.title.startsWith('quillo:') && document.title", timeout)
    text = browser.evaluate("(document.getElementById('report') || {}).textContent || ''")
    try:
        return title or "(still running)", json.loads(text) if text else None
    except json.JSONDecodeError:
        return title, None


def play_page(url, profile, timeout=300):
    browser = Browser(profile)
    try:
        browser.open(url)
        title, report = read_report(browser, timeout)
        return title, report, list(browser.console)
    finally:
        browser.close()


def distinct_colours(png_path):
    """How many different pixel colours an 8-bit RGB/RGBA PNG holds (the browser's screenshots are such)."""
    with open(png_path, "rb") as f:
        data = f.read()
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            channels = {2: 3, 6: 4}.get(colour, 0) if depth == 8 else 0
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    if not channels:
        return 0
    raw = zlib.decompress(idat)
    stride = width * channels
    previous = bytearray(stride)
    colours = set()
    for y in range(height):
        row_start = y * (stride + 1)
        kind = raw[row_start]
        row = bytearray(raw[row_start + 1:row_start + 1 + stride])
        for i in range(stride):
            a = row[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + a) & 255
            elif kind == 2:
                row[i] = (row[i] + b) & 255
            elif kind == 3:
                row[i] = (row[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        for x in range(0, stride, channels * 7):  # a sample of every seventh pixel is plenty
            colours.add(bytes(row[x:x + 3]))
        previous = row
    return len(colours)


def fail(message, console=None, report=None):
    print(f"web-test: FAIL: {message}")
    if report is not None:
        print(json.dumps({k: report[k] for k in ("error", "scene", "gameSeconds", "log") if k in report}, indent=1))
    if console:
        print("--- page console (tail) ---")
        print("\n".join(console[-40:]))
    sys.exit(1)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: web_test.py BUILD_DIR")
    build = os.path.abspath(sys.argv[1])
    for f in ("quillo.html", "quillo.js", "quillo.wasm", "quillo.data"):
        if not os.path.isfile(os.path.join(build, f)):
            sys.exit(f"web-test: {f} missing in {build} (make web)")
    server = make_server(build, 0, TestHandler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}/quillo.html"
    work = tempfile.mkdtemp(prefix="quillo-web-test-")
    profile = os.path.join(work, "profile")
    try:
        title, report, console = play_page(base + "?script=play.json", profile)
        if report is None:
            fail(f"the page wrote no report (title '{title}')", console)
        if "error" in report or title != "quillo: done":
            fail(f"level {LEVEL + 1} was not won in the page (title '{title}')", console, report)
        if report.get("prefs", {}).get(WIN_KEY, {}).get("value") != 1:
            fail(f"the win popup showed but {WIN_KEY} is not set", console, report)
        errors = [line for line in report.get("log", []) if line.startswith("[error]")]
        if errors:
            fail("the page logged errors while playing:\n  " + "\n  ".join(errors), console, report)
        print(f"web-test: level {LEVEL + 1} won in the page after {report['gameSeconds']:.1f} s of game time")

        # A new browser on the same profile: the win must come back from IndexedDB on disk.
        title, report, console = play_page(base + "?script=check.json", profile)
        if report is None or "error" in report or title != "quillo: done":
            fail(f"after a reload the win of level {LEVEL + 1} was gone (title '{title}')", console, report)
        print("web-test: after a reload the win is still there")

        # A plain visit at a phone's size, in real time: the first frame the player can touch, then a picture.
        browser = Browser(os.path.join(work, "visit-profile"))
        try:
            browser.emulate_phone(390, 844)
            browser.open(base + "?settings=services.json")
            first = browser.wait_for("document.getElementById('first-frame').textContent", 120)
            if not first:
                fail("a plain visit never reached the game's first frame", browser.console)
            browser.wait_for("false", 4)  # let the boot scene come up
            shot = os.path.join(build, "screenshot-390x844.png")
            browser.screenshot(shot)
            # Browsers start sound only after a gesture: silent until the first tap, playing after it.
            audio = "(Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : 'none'"
            before = browser.evaluate(audio)
            browser.tap(195, 40)
            after = browser.wait_for(f"({audio}) == 'running' && 'running'", 10) or browser.evaluate(audio)
            if before == "running" or after != "running":
                fail(f"the sound did not wait for the first tap (before '{before}', after '{after}')", browser.console)
            deadline = time.monotonic() + 30  # a slow machine may still be sending
            while (SERVED["remote"] < 1 or not SERVED["events"]) and time.monotonic() < deadline:
                browser.wait_for("false", 0.5)
            console = list(browser.console)
        finally:
            browser.close()
        # Fetched by the browser while the game's frames run: no thread ever waits on the network.
        if SERVED["remote"] < 1:
            fail("the page never asked for its remote configuration", console)
        if not SERVED["events"] or not all("id" in e and "event" in e for e in SERVED["events"]):
            fail(f"the analytics collector got no readable events: {SERVED['events'][:3]}", console)
        failed = [line for line in console if "remote config: fetch of" in line or "analytics upload to" in line]
        if failed:
            fail("a fetch failed:\n  " + "\n  ".join(failed), console)
        print("web-test: sound starts on the first tap")
        print(f"web-test: remote configuration fetched, {len(SERVED['events'])} analytics events collected")
        colours = distinct_colours(shot)
        if colours < 16:
            fail(f"the screenshot at 390x844 is nearly blank ({colours} colours)", console)
        exceptions = [line for line in console if line.startswith("exception:")]
        if exceptions:
            fail("the page threw:\n  " + "\n  ".join(exceptions), console)
        sizes = {f: os.path.getsize(os.path.join(build, f)) for f in ("quillo.wasm", "quillo.data", "quillo.js")}
        print(f"web-test: screenshot {shot} ({colours} colours sampled)")
        print("web-test: sizes " + ", ".join(f"{k} {v / 1e6:.2f} MB" for k, v in sizes.items()) +
              f"; first interactive frame {first} ms after the page started")
        print("web-test: PASS")
    finally:
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
