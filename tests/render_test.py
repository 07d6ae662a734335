#!/usr/bin/env python3
"""The chart and the HTML page as a browser draws them: headless Chromium renders each to a
PNG, which is decoded here (zlib and struct, no imaging library) and must show what was
drawn: the teams' line colours in the chart, the solved, rejected and first-solve colours
on the page, on a wide screen and on a phone's; and, driven through its DevTools protocol on
a pipe, the page scrolled: its header row still at the top of the window. Exits 77
(skipped) without Chromium.

    render_test.py PROGRAM EXAMPLE_RUNLOG [--keep DIR]

--keep DIR leaves the PNGs there, to be looked at (docs/history.png is made so).
"""
import argparse
import base64
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
import zlib

SKIPPED = 77
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAILED: " + message)
    return condition


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


def render(chromium, page, png, width, height, profile):
    """Chromium as root in a container: no sandbox, no GPU, nothing fetched on its own."""
    args = [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
            "--no-first-run", "--disable-background-networking", "--disable-component-update",
            "--disable-sync", "--hide-scrollbars", "--user-data-dir=" + profile,
            # Without these a long page can be captured before every tile of it is painted.
            "--run-all-compositor-stages-before-draw", "--virtual-time-budget=3000",
            "--window-size=%d,%d" % (width, height), "--screenshot=" + png, "file://" + page]
    done = subprocess.run(args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=180)
    return check(done.returncode == 0 and os.path.exists(png),
                 "chromium could not render %s: %s" % (page, done.stderr.decode()[-500:]))


class Browser:
    """Headless Chromium driven through its DevTools protocol on a pipe (its file descriptors
    3 and 4, messages ended by a NUL): one page, a window of the size asked for."""

    def __init__(self, chromium, profile, width, height):
        from_browser, browser_writes = os.pipe()
        browser_reads, to_browser = os.pipe()

        def descriptors():
            # Out of the way first, so that neither lands on the other's place.
            reads, writes = os.dup(browser_reads), os.dup(browser_writes)
            os.dup2(reads, 3)
            os.dup2(writes, 4)

        self.process = subprocess.Popen(
            [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
             "--no-first-run", "--disable-background-networking", "--disable-component-update",
             "--disable-sync", "--hide-scrollbars", "--remote-debugging-pipe",
             "--user-data-dir=" + profile, "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            pass_fds=(3, 4), preexec_fn=descriptors)
        os.close(browser_reads)
        os.close(browser_writes)
        self.reading, self.writing = from_browser, to_browser
        self.pending = b""
        self.last_id = 0
        self.events = []
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget",
                                 {"targetId": page["targetId"], "flatten": True})["sessionId"]
        self.call("Page.enable", session=True)
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False},
                  session=True)

    def call(self, method, params=None, session=False):
        self.last_id += 1
        message = {"id": self.last_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = self.session
        os.write(self.writing, json.dumps(message).encode() + b"\0")
        while True:
            reply = self.receive()
            if reply.get("id") == self.last_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            self.events.append(reply)

    def receive(self):
        while b"\0" not in self.pending:
            chunk = os.read(self.reading, 1 << 16)
            if not chunk:
                raise RuntimeError("chromium went away")
            self.pending += chunk
        message, self.pending = self.pending.split(b"\0", 1)
        return json.loads(message)

    def open(self, page):
        self.call("Page.navigate", {"url": "file://" + page}, session=True)
        while not any(e.get("method") == "Page.loadEventFired" for e in self.events):
            self.events.append(self.receive())
        self.events.clear()

    def evaluate(self, expression):
        """The value of `expression` (a promise is waited for) after the next frame is drawn."""
        wrapped = ("new Promise(done => requestAnimationFrame(() => requestAnimationFrame(() => "
                   "done(JSON.stringify(eval(%s))))))" % json.dumps(expression))
        result = self.call("Runtime.evaluate",
                           {"expression": wrapped, "awaitPromise": True, "returnByValue": True},
                           session=True)
        return json.loads(result["result"]["value"])

    def screenshot(self, png):
        data = self.call("Page.captureScreenshot", {"format": "png"}, session=True)["data"]
        with open(png, "wb") as file:
            file.write(base64.b64decode(data))

    def close(self):
        self.process.kill()
        self.process.wait()
        os.close(self.reading)
        os.close(self.writing)


def check_header_in_sight(chromium, page, png, profile):
    """The page in a short window, scrolled well down: its header row stands at the top of the
    window, over rows further down the board, and the picture shows it there."""
    browser = Browser(chromium, profile, 1000, 400)
    try:
        browser.open(page)
        at = browser.evaluate(
            "window.scrollTo(0, 600), [window.scrollY,"
            " document.querySelector('thead th').getBoundingClientRect().top,"
            " document.querySelector('tbody tr').getBoundingClientRect().top]")
        scrolled, header_top, first_row_top = at
        check(scrolled == 600, "scrolled to %s, not 600" % scrolled)
        check(abs(header_top) < 1, "the header row at %s after a scroll, not at the top" % header_top)
        check(first_row_top < -300, "the first row at %s: the board did not scroll" % first_row_top)
        browser.screenshot(png)
    finally:
        browser.close()
    width, height, pixels = decode_png(png)
    header = hex_colour("#f3f3f3")
    top_band = [pixels[y * width + x] for y in range(4, 24) for x in range(width)]
    share = sum(1 for pixel in top_band if near(pixel, header)) / len(top_band)
    check(share > 0.5, "the top of the scrolled window is %.0f%% header colour" % (100 * share))
    print("header in sight after a scroll: %.0f%% of the top band" % (100 * share))


def check_projector(chromium, page, png, profile):
    """The projector's page in a window of 1280 x 720: large type, and the board rolling up
    under its header: at the start the first row shows, near the end of a roll the last one,
    the header in sight all the while. The roll is looked at at fixed points of its own
    time, not waited for."""
    browser = Browser(chromium, profile, 1280, 720)
    try:
        browser.open(page)
        font = browser.evaluate("parseFloat(getComputedStyle(document.querySelector('td')).fontSize)")
        check(font >= 20, "the projector's type is %spx" % font)
        shown = "(() => { const rows = document.querySelectorAll('tbody tr');" \
                " const board = document.querySelector('.board').getBoundingClientRect();" \
                " const head = document.querySelector('thead th').getBoundingClientRect();" \
                " const inSight = r => { const b = r.getBoundingClientRect();" \
                " return b.top >= head.bottom - 1 && b.bottom <= board.bottom + 1; };" \
                " return [head.top, head.bottom, board.bottom, inSight(rows[0])," \
                " inSight(rows[rows.length - 1]), window.scrollY," \
                " document.querySelector('table').getBoundingClientRect().right," \
                " window.innerWidth]; })()"
        at = "(a => { a.pause(); a.currentTime = %f * a.effect.getTiming().duration; })" \
             "(document.getAnimations()[0]), " + shown
        names = browser.evaluate("document.getAnimations().map(a => a.animationName)")
        check(names == ["roll"], "the projector's animations: %s" % names)
        start = browser.evaluate(at % 0.0)
        end = browser.evaluate(at % 0.97)
        browser.screenshot(png)
    finally:
        browser.close()
    check(start[3] and not start[4], "the roll's start: the first row in sight, not the last: %s" % start)
    check(end[4] and not end[3], "the roll's end: the last row in sight, not the first: %s" % end)
    check(end[0] == start[0] and end[5] == 0, "the header moved, or the page scrolled: %s" % end)
    check(end[6] <= end[7], "the board is wider than the window: %s" % end)
    width, height, pixels = decode_png(png)
    header = hex_colour("#f3f3f3")
    head_row = int(end[0] + (end[1] - end[0]) / 2)
    share = sum(1 for x in range(width) if near(pixels[head_row * width + x], header)) / width
    check(share > 0.3, "the projector's header row is %.0f%% header colour" % (100 * share))
    print("projector: type %spx; header in sight at the end of a roll" % font)


def decode_png(path):
    """The pixels of an 8-bit RGB or RGBA PNG, as (width, height, list of RGB tuples)."""
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    position = 8
    idat = b""
    width = height = 0
    channels = 0
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        position += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace != 0:
                raise ValueError("unexpected PNG kind: depth %d colour %d" % (depth, colour))
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    pixels = []
    previous = bytearray(stride)
    offset = 0
    for _ in range(height):
        kind = raw[offset]
        line = bytearray(raw[offset + 1:offset + 1 + stride])
        offset += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            upper_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                estimate = left + up - upper_left
                pa, pb, pc = abs(estimate - left), abs(estimate - up), abs(estimate - upper_left)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else upper_left)
                line[i] = (line[i] + predictor) & 0xFF
        pixels.extend(tuple(line[i:i + 3]) for i in range(0, stride, channels))
        previous = line
    return width, height, pixels


def hex_colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def near(pixel, colour, tolerance=6):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


def check_picture(png, what, colours, least):
    width, height, pixels = decode_png(png)
    counts = {}
    for pixel in pixels:
        counts[pixel] = counts.get(pixel, 0) + 1
    background = max(counts.values()) / len(pixels)
    check(len(counts) > 20, "%s: only %d distinct colours: blank?" % (what, len(counts)))
    check(background < 0.97, "%s: %.1f%% one colour: blank?" % (what, 100 * background))
    shown = [c for c in colours if any(near(p, hex_colour(c)) for p in counts)]
    check(len(shown) >= least, "%s: %d of the colours %s shown, %d wanted" % (what, len(shown), colours, least))
    print("%s: %dx%d, %d colours, %d of %d drawing colours" % (what, width, height, len(counts), len(shown), len(colours)))


def check_frozen_chart(chromium, program, work, keep):
    """The chart of a frozen feed up to a moment: the freeze line, the moment's line, and the
    lines after the freeze dashed, all drawn."""
    generator = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples",
                             "generate_runlog.py")
    feed = os.path.join(work, "frozen.ndjson")
    subprocess.run([sys.executable, generator, "--format", "feed", "--frozen", "--teams", "30",
                    "--runs", "600", "--output", feed], check=True, timeout=120)
    svg = os.path.join(work, "frozen.svg")
    subprocess.run([program, "--history", svg, "--at", "4:30", "--format", "table", feed],
                   stdout=subprocess.DEVNULL, check=True, timeout=120)
    root = ElementTree.parse(svg).getroot()
    namespace = "{http://www.w3.org/2000/svg}"
    texts = ["".join(t.itertext()) for t in root.iter(namespace + "text")]
    check(any("frozen" in text for text in texts), "the frozen chart names the freeze: %r" % texts[:8])
    dashed = [p for p in root.iter(namespace + "path")
              if p.get("fill") is None and p.get("stroke-dasharray")]
    check(dashed, "the frozen chart's lines after the freeze are dashed")
    freeze = [e for e in root.iter() if e.get("stroke") == "#3465a4"]
    check(freeze, "the frozen chart has its freeze line")
    width = int(float(root.get("width")))
    height = int(float(root.get("height")))
    png = os.path.join(keep, "history-frozen.png")
    if render(chromium, svg, png, width, height, os.path.join(work, "profile-frozen")):
        lines = sorted({p.get("stroke") for p in root.iter(namespace + "path")
                        if p.get("fill") is None and p.get("stroke")})
        check_picture(png, "the frozen chart", ["#3465a4"] + lines, 1 + len(lines) // 2)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("runlog")
    parser.add_argument("--keep")
    options = parser.parse_args()
    chromium = find_chromium()
    if chromium is None:
        print("no chromium: skipped (apt-get install chromium)")
        return SKIPPED
    work = tempfile.mkdtemp(prefix="standings-render-")
    keep = options.keep or work
    os.makedirs(keep, exist_ok=True)
    try:
        svg = os.path.join(work, "history.svg")
        subprocess.run([options.program, "--history", svg, options.runlog], check=True, timeout=120)
        root = ElementTree.parse(svg).getroot()
        width = int(float(root.get("width")))
        height = int(float(root.get("height")))
        lines = [p.get("stroke") for p in root.iter("{http://www.w3.org/2000/svg}path")
                 if p.get("fill") is None]
        chart = os.path.join(keep, "history.png")
        if render(chromium, svg, chart, width, height, os.path.join(work, "profile-chart")):
            check_picture(chart, "the chart", lines, len(lines) - 1)

        check_frozen_chart(chromium, options.program, work, keep)

        html = os.path.join(work, "standings.html")
        with open(html, "wb") as page:
            subprocess.run([options.program, "--format", "html", "--at", "3:00", options.runlog],
                           stdout=page, check=True, timeout=120)
        page_colours = ["#dcf3dc", "#fbe0e0", "#1c8c1c", "#f3f3f3"]
        for name, size in (("standings-wide.png", (1000, 900)), ("standings-phone.png", (390, 844))):
            png = os.path.join(keep, name)
            if render(chromium, html, png, size[0], size[1], os.path.join(work, "profile-" + name)):
                check_picture(png, name, page_colours, len(page_colours))
        check_header_in_sight(chromium, html, os.path.join(keep, "standings-scrolled.png"),
                              os.path.join(work, "profile-scrolled"))
        projector = os.path.join(work, "projector.html")
        with open(projector, "wb") as page:
            subprocess.run([options.program, "--format", "html", "--projector", "--medals",
                            "4,4,4", options.runlog], stdout=page, check=True, timeout=120)
        check_projector(chromium, projector, os.path.join(keep, "standings-projector.png"),
                        os.path.join(work, "profile-projector"))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
