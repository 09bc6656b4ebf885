#!/usr/bin/env python3
"""How soon the web page shows its first frame, on a cold cache.

Serves build-web/ through platform/web/serve.py (compressed where a .gz copy
lies beside a file, as scripts/web.sh makes them; --plain serves without),
opens the page in headless Chromium with a fresh profile each time and
prints, per run and as medians: the bytes transferred before the first
frame was drawn, the bytes of the whole content pack, and the time from the
start of the page's loading to its first frame.

usage: tests/web/first_frame.py --web build-web [--runs 5] [--plain]
"""
import argparse
import functools
import http.server
import importlib.util
import os
import shutil
import statistics
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def load(name, path):
    spec = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web", required=True)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--plain", action="store_true", help="serve without compression")
    options = parser.parse_args()
    browser_test = load("browser_test", os.path.join(HERE, "browser_test.py"))
    serve = load("serve", os.path.join(HERE, "..", "..", "platform", "web", "serve.py"))
    web_dir = os.path.abspath(options.web)

    class Quiet(serve.Handler):
        def log_message(self, *args):
            pass

        def send_head(self):
            if options.plain:
                return http.server.SimpleHTTPRequestHandler.send_head(self)
            return serve.Handler.send_head(self)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=web_dir))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/index.html" % server.server_address[1]
    rows = []
    try:
        for run in range(options.runs):
            profile = tempfile.mkdtemp(prefix="kvo-first-frame-")
            browser = browser_test.Browser(profile, 640, 480)
            try:
                browser.go(url)
                end = time.time() + 120
                first = None
                while time.time() < end:
                    first = browser.run("return window.kvoPage && window.kvoPage.firstFrameMs;")
                    if first is not None:
                        break
                    time.sleep(0.05)
                if first is None:
                    raise SystemExit("the page drew no frame within 120 s")
                entries = browser.run(
                    "return performance.getEntriesByType('navigation').concat("
                    "performance.getEntriesByType('resource')).map(function (e) {"
                    " return {name: e.name, size: e.transferSize, end: e.responseEnd}; });")
                before = sum(e["size"] for e in entries if e["end"] <= first)
                pack = sum(e["size"] for e in entries if e["name"].endswith("kvo_data.data"))
                later = sum(e["size"] for e in entries if e["end"] > first)
                rows.append((before, pack, first, later))
                print("run %d: %8d bytes before the first frame (pack %d), first frame at %6.0f ms, "
                      "%d bytes fetched after it so far" % (run + 1, before, pack, first, later))
            finally:
                browser.close()
                shutil.rmtree(profile, ignore_errors=True)
    finally:
        server.shutdown()
    print("median: %d bytes before the first frame, first frame at %.0f ms (%d runs, %s)" % (
        statistics.median(r[0] for r in rows), statistics.median(r[2] for r in rows), len(rows),
        "uncompressed" if options.plain else "compressed where a .gz copy exists"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
