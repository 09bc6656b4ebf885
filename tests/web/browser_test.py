#!/usr/bin/env python3
"""The browser build in headless Chromium.

Serves build-web/ on 127.0.0.1, drives Chromium through chromedriver and
checks that
  - a scripted run in the page's test mode draws, frame for frame, what the
    desktop's headless run of the same script draws: the canvas of the last
    frame equals the desktop's screenshot pixel for pixel, and the two traces
    are the same;
  - the real clock keeps the game at the same speed when the page is driven
    at 30 and at 144 frames a second;
  - the files the game writes survive a reload of the page.
  - real key presses and a pad in the standard layout insert coins, and the
    first key press switches the sound on.
Screenshots of the page at 640x480 and at 1920x1080 land in the output
directory. Exit status 77 (skipped) without Chromium, chromedriver or the
browser build.
"""
import argparse
import base64
import functools
import http.server
import json
import os
import shutil
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
import zlib

SKIP = 77


def decode_png(data):
    """Pixels of an 8-bit RGB or RGBA PNG as (width, height, rows of RGB bytes)."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0, "unexpected PNG layout %r" % (header,)
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * step
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + pred) & 255
        previous = line
        rgb = line if step == 3 else bytearray(b for j, b in enumerate(line) if j % 4 != 3)
        rows.append(bytes(rgb))
    return width, height, rows


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{".wasm": "application/wasm"})

    def log_message(self, *args):
        pass


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Browser:
    """A headless Chromium session through chromedriver's WebDriver API."""

    def __init__(self, profile, width, height):
        self.port = free_port()
        self.driver = subprocess.Popen(["chromedriver", "--port=%d" % self.port],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.base = "http://127.0.0.1:%d" % self.port
        for _ in range(100):
            try:
                self.call("GET", "/status")
                break
            except OSError:
                time.sleep(0.1)
        args = ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                "--user-data-dir=" + profile, "--window-size=%d,%d" % (width, height)]
        caps = {"capabilities": {"alwaysMatch": {"browserName": "chrome", "goog:chromeOptions": {
            "binary": shutil.which("chromium"), "args": args}}}}
        self.session = self.call("POST", "/session", caps)["sessionId"]

    def call(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=120) as response:
            return json.loads(response.read() or b"{}").get("value", {})

    def go(self, url):
        self.call("POST", "/session/%s/url" % self.session, {"url": url})

    def run(self, script, *args):
        return self.call("POST", "/session/%s/execute/sync" % self.session, {"script": script, "args": list(args)})

    def viewport(self, width, height):
        """The page's own size, without the browser's frame."""
        self.call("POST", "/session/%s/goog/cdp/execute" % self.session,
                  {"cmd": "Emulation.setDeviceMetricsOverride",
                   "params": {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False}})

    def press(self, key, hold_ms=150):
        """A real key press, as the player's keyboard sends it."""
        self.call("POST", "/session/%s/actions" % self.session, {"actions": [{
            "type": "key", "id": "keyboard", "actions": [
                {"type": "keyDown", "value": key}, {"type": "pause", "duration": hold_ms},
                {"type": "keyUp", "value": key}]}]})

    def wait_done(self, timeout):
        end = time.time() + timeout
        while time.time() < end:
            state = self.run("var p = window.kvoPage; return p ? {done: p.done, failed: p.failed} : null;")
            if state and state["done"]:
                if state["failed"]:
                    raise AssertionError("the page failed: %s" % state["failed"])
                return
            time.sleep(0.2)
        raise AssertionError("the page did not finish within %d s" % timeout)

    def read_file(self, path):
        """A file of the page's file system, or None."""
        text = self.run("var data; try { data = FS.readFile(arguments[0]); } catch (e) { return null; }"
                        "var text = ''; for (var i = 0; i < data.length; i += 32768)"
                        "  text += String.fromCharCode.apply(null, data.subarray(i, i + 32768));"
                        "return btoa(text);", path)
        return None if text is None else base64.b64decode(text)

    def canvas_png(self):
        url = self.run("return document.getElementById('canvas').toDataURL('image/png');")
        return base64.b64decode(url.split(",", 1)[1])

    def screenshot(self, path):
        with open(path, "wb") as f:
            f.write(base64.b64decode(self.call("GET", "/session/%s/screenshot" % self.session)))

    def close(self):
        try:
            self.call("DELETE", "/session/%s" % self.session)
        finally:
            self.driver.terminate()
            self.driver.wait()


def read_trace(data):
    return [json.loads(line) for line in data.decode().splitlines() if line.strip()]


def check_same_frames(browser, url, args, native, web_dir, out, frames):
    """The page's test mode against the desktop's headless run of the same script."""
    keys = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fight.keys")
    shutil.copy(keys, os.path.join(web_dir, "test-fight.keys"))
    game = tempfile.mkdtemp(prefix="kvo-web-native-")
    shutil.copytree(os.path.join(web_dir, "game"), game, dirs_exist_ok=True)
    desktop_png = os.path.join(out, "desktop-%d.png" % frames)
    desktop_trace = os.path.join(out, "desktop-trace.jsonl")
    subprocess.run([native, "--headless", "--workdir", game, "--frames", str(frames), "--input", keys,
                    "--trace", desktop_trace, "--screenshot", "%d:%s" % (frames, desktop_png)] + args,
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shutil.rmtree(game)
    query = "test&frames=%d&input=test-fight.keys&trace=/tmp/trace.jsonl" % frames
    for i in range(0, len(args), 2):
        query += "&%s=%s" % (args[i].lstrip("-"), args[i + 1])
    started = time.time()
    browser.go(url + "?" + query)
    browser.wait_done(300)
    seconds = time.time() - started
    canvas = browser.canvas_png()
    with open(os.path.join(out, "browser-%d.png" % frames), "wb") as f:
        f.write(canvas)
    with open(desktop_png, "rb") as f:
        want = decode_png(f.read())
    got = decode_png(canvas)
    assert got[:2] == want[:2], "canvas %dx%d, desktop %dx%d" % (got[0], got[1], want[0], want[1])
    differing = sum(1 for a, b in zip(got[2], want[2]) if a != b)
    assert differing == 0, "%d of %d rows differ from the desktop's frame %d" % (differing, got[1], frames)

    with open(desktop_trace, "rb") as f:
        desktop = read_trace(f.read())
    web = read_trace(browser.read_file("/tmp/trace.jsonl"))
    assert len(web) == len(desktop) == frames, "trace lengths %d and %d" % (len(web), len(desktop))
    for a, b in zip(web, desktop):
        if a != b:
            names = sorted(k for k in set(a) | set(b) if a.get(k) != b.get(k))
            detail = "; ".join("%s: %.200s / %.200s" % (n, a.get(n), b.get(n)) for n in names[:3])
            raise AssertionError("frame %d differs from the desktop (browser / desktop) in %s" % (b.get("frame"), detail))
    states = sorted(set(t.get("gameState") for t in desktop))
    assert desktop[-1].get("fighter1"), "the script did not reach a fight"
    state = desktop[-1].get("gameState")
    print("same frames: %d frames (%.1f s in the browser), the canvas of the last frame equals the desktop's, "
          "game states %r, the last %r" % (frames, seconds, states, state))
    return state


def check_pace(browser, url, fps, frames):
    """Driven at `fps` frames a second, the game's clock keeps to the wall clock."""
    browser.go("%s?fps=%d&frames=%d&trace=/tmp/pace.jsonl" % (url, fps, frames))
    browser.wait_done(120)
    wall = browser.run("return window.kvoPage.lastFrameMs - window.kvoPage.firstFrameMs;")
    trace = read_trace(browser.read_file("/tmp/pace.jsonl"))
    game_ms = trace[-1]["tick"] - trace[0]["tick"]
    deltas = [t["frameDelta"] for t in trace[1:]]
    rate = (len(trace) - 1) * 1000.0 / wall
    print("pace %3d fps: %d frames in %.0f ms of wall time (%.1f frames a second), game clock %.0f ms, "
          "median step %.1f ms" % (fps, len(trace), wall, rate, game_ms, statistics.median(deltas)))
    assert abs(game_ms - wall) <= 0.05 * wall + 20, "the game's clock ran %d ms in %d ms" % (game_ms, wall)
    # Each frame moves the game on by the time it took, so a faster page
    # takes smaller steps.
    step = statistics.median(deltas)
    assert abs(step - 1000.0 / fps) <= 0.2 * 1000.0 / fps + 1, "median step %.1f ms at %d fps" % (step, fps)
    return rate


F11 = "\ue03b"  # WebDriver's code for the F11 key

# A pad in the browser's standard layout holding its Back button (coin) for a
# while, put where the page's Gamepad API looks.
FAKE_PAD = """
  var since = performance.now();
  var buttons = [];
  for (var i = 0; i < 17; ++i) buttons.push({pressed: false, value: 0});
  var pad = {id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
             axes: [0, 0, 0, 0], buttons: buttons};
  navigator.getGamepads = function () {
    var held = performance.now() - since < 300;
    pad.buttons[8] = {pressed: held, value: held ? 1 : 0};
    return [pad, null, null, null];
  };
"""


def check_live_input(browser, url):
    """The real clock and real input: a key press and a pad's button each put
    a coin in, the first key press switches the sound on, F11 switches
    fullscreen."""
    for name, act in (("key 1", lambda: browser.press("1")), ("pad back", lambda: browser.run(FAKE_PAD))):
        browser.go(url + "?frames=240&trace=/tmp/live.jsonl")
        end = time.time() + 60
        while not browser.run("return window.kvoPage.firstFrameMs !== undefined;"):
            assert time.time() < end, "the page drew nothing"
            time.sleep(0.1)
        prompt = browser.run("return !document.getElementById('prompt').hidden;")
        time.sleep(0.5)
        act()
        if name.startswith("key"):
            # F11 takes the cabinet to fullscreen and back.
            fullscreen = []
            for _ in range(2):
                browser.press(F11)
                time.sleep(0.5)
                fullscreen.append(browser.run("var e = document.fullscreenElement; return e ? e.id : null;"))
            assert fullscreen == ["cabinet", None], "F11 gave fullscreen %r" % fullscreen
        browser.wait_done(120)
        trace = read_trace(browser.read_file("/tmp/live.jsonl"))
        credits = max(t["credits"] for t in trace)
        assert credits == 1, "%s: %d credits after one coin" % (name, credits)
        sound = browser.run("var c = Module.kvoAudio.context; return c ? c.state : 'none';")
        print("live input: %s gives a credit; the sound prompt was %s, sound is %s" %
              (name, "shown" if prompt else "not shown", sound))
        if name.startswith("key"):
            assert prompt, "no prompt while the sound waits for a key press"
            assert sound == "running", "the key press did not switch the sound on"
            assert browser.run("return document.getElementById('prompt').hidden;"), "the prompt stayed"
            sounds = browser.run("var a = Module.kvoAudio, n = 0, bad = [];"
                                 "for (var h in a.items) { if (a.items[h].buffer) n++;"
                                 "  if (a.items[h].failed) bad.push(a.items[h].path); }"
                                 "return {decoded: n, failed: bad};")
            print("sound: the browser decoded %d of the game's sound files" % sounds["decoded"])
            assert sounds["decoded"] > 0 and not sounds["failed"], "sound files not decoded: %r" % sounds["failed"]


def check_kept_files(browser, url):
    """A file the game writes is back after a reload."""
    browser.go(url + "?test&frames=400&fight=cpu-GEN:cpu-GEN")
    browser.wait_done(300)
    written = browser.read_file("/game/duelrec.data")
    assert written, "the game wrote no duelrec.data"
    # The browser's storage is written asynchronously: wait until it is idle.
    end = time.time() + 30
    while not browser.run("return window.kvoPage.filesKept();"):
        assert time.time() < end, "the files were not kept"
        time.sleep(0.2)
    browser.go(url + "?test&frames=1")
    browser.wait_done(120)
    again = browser.read_file("/game/duelrec.data")
    assert again == written, "duelrec.data after the reload differs from the one written"
    print("kept files: duelrec.data (%d bytes) is back after a reload" % len(written))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web", required=True, help="the browser build (build-web)")
    parser.add_argument("--native", required=True, help="the desktop kvo_system")
    parser.add_argument("--out", required=True, help="where screenshots and traces go")
    parser.add_argument("--frames", type=int, default=700)
    options = parser.parse_args()

    missing = [tool for tool in ("chromium", "chromedriver") if not shutil.which(tool)]
    if not os.path.exists(os.path.join(options.web, "kvo_system.wasm")):
        missing.append(os.path.join(options.web, "kvo_system.wasm") + " (bash scripts/web.sh builds it)")
    if missing:
        print("browser test skipped: missing " + ", ".join(missing))
        return SKIP
    os.makedirs(options.out, exist_ok=True)
    web_dir = os.path.abspath(options.web)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(QuietHandler, directory=web_dir))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/index.html" % server.server_address[1]
    profile = tempfile.mkdtemp(prefix="kvo-chromium-")
    browser = Browser(profile, 640, 480)
    try:
        browser.viewport(640, 480)
        # First, while the browser keeps no saved files, so that both runs
        # start from the same files.
        check_same_frames(browser, url, [], options.native, web_dir, options.out, options.frames)
        browser.screenshot(os.path.join(options.out, "page-640x480-fight.png"))
        # Start-up: the page to its first drawn frame.
        browser.go(url + "?test&frames=200")
        browser.wait_done(120)
        first = browser.run("return window.kvoPage.firstFrameMs;")
        print("start-up: first frame drawn %.0f ms after the page began loading" % first)
        browser.screenshot(os.path.join(options.out, "page-640x480-attract.png"))

        slow = check_pace(browser, url, 30, 60)
        fast = check_pace(browser, url, 144, 288)
        assert fast > 2 * slow, "the page did not run faster at 144 frames a second (%.1f, %.1f)" % (fast, slow)
        browser.screenshot(os.path.join(options.out, "page-640x480-sound-prompt.png"))
        check_live_input(browser, url)
        check_kept_files(browser, url)

        browser.viewport(1920, 1080)
        browser.go(url + "?test&frames=%d&input=test-fight.keys" % options.frames)
        browser.wait_done(300)
        browser.screenshot(os.path.join(options.out, "page-1920x1080-fight.png"))
        browser.run("window.kvoPage.scale = 'whole'; window.kvoPage.layout();")
        browser.screenshot(os.path.join(options.out, "page-1920x1080-fight-whole.png"))
    finally:
        browser.close()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    print("browser test passed; screenshots in " + options.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
