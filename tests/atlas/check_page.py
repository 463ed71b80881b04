"""Opens the accuracy atlas in headless Chromium as a reader would, and checks what the reader sees.

    check_page.py PAGE HOST [--screenshot PNG] [--chromium PATH]

PAGE is build/accuracy/index.html, HOST the command-line host whose `list` gives the catalogue.
Chromium is driven over the DevTools protocol on a pipe (--remote-debugging-pipe: fd 3 in, fd 4
out, messages ended by NUL), so no port is opened. Checks:
  - the page loads, with no script error, console error or failed resource;
  - it asks for nothing but files (no network);
  - every plot image has loaded and has a width;
  - the summary table has exactly one row per computing export of the catalogue;
  - a click on a column head sorts the table by it.
Ends with "N passed, M failed" and exits 1 when anything failed.
"""
import argparse
import fcntl
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--remote-debugging-pipe", "--hide-scrollbars", "--mute-audio"]
TIMEOUT = 60


class Browser:
    def __init__(self, binary):
        self.profile = tempfile.mkdtemp(prefix="atlas-chromium-")
        to_browser_read, self._to_browser = os.pipe()
        self._from_browser, from_browser_write = os.pipe()

        def wire_pipes():
            a = fcntl.fcntl(to_browser_read, fcntl.F_DUPFD, 10)
            b = fcntl.fcntl(from_browser_write, fcntl.F_DUPFD, 10)
            os.dup2(a, 3)
            os.dup2(b, 4)

        self.process = subprocess.Popen(
            [binary, *FLAGS, f"--user-data-dir={self.profile}", "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=wire_pipes, pass_fds=(3, 4))
        os.close(to_browser_read)
        os.close(from_browser_write)
        self._buffer = b""
        self._next_id = 0
        self.events = []

    def _read_message(self, deadline):
        while b"\0" not in self._buffer:
            if time.monotonic() > deadline:
                raise TimeoutError("no answer from chromium")
            chunk = os.read(self._from_browser, 1 << 16)
            if not chunk:
                raise RuntimeError("chromium closed its pipe")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, params=None, session=None):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + TIMEOUT
        while True:
            reply = self._read_message(deadline)
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply.get("result", {})
            self.events.append(reply)

    def wait_for(self, method):
        deadline = time.monotonic() + TIMEOUT
        while True:
            for event in self.events:
                if event.get("method") == method:
                    return event
            self.events.append(self._read_message(deadline))

    def close(self):
        try:
            self.send("Browser.close")
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._to_browser)
        os.close(self._from_browser)
        shutil.rmtree(self.profile, ignore_errors=True)


# What the reader would look at, gathered in the page.
INSPECT = """
(function () {
  var images = Array.prototype.slice.call(document.images);
  var rows = Array.prototype.slice.call(document.querySelectorAll('#summary-table tbody tr'));
  return JSON.stringify({
    title: document.title,
    images: images.length,
    broken: images.filter(function (i) { return !(i.complete && i.naturalWidth > 0); })
                  .map(function (i) { return i.getAttribute('src'); }),
    plots: images.map(function (i) { return i.getAttribute('src'); }),
    rows: rows.map(function (r) { return r.cells[0].textContent.trim(); }),
    sections: document.querySelectorAll('section.export').length
  });
})()
"""

# Clicks a column head and reads the column back.
SORT = """
(function (column) {
  var table = document.getElementById('summary-table');
  table.tHead.rows[0].cells[column].click();
  return JSON.stringify(Array.prototype.map.call(table.tBodies[0].rows, function (r) {
    var c = r.cells[column];
    return c.hasAttribute('data-value') ? parseFloat(c.getAttribute('data-value')) : c.textContent.trim();
  }));
})(%d)
"""


def computing_exports(host):
    listing = subprocess.run([host, "list"], check=True, capture_output=True, text=True).stdout
    names = []
    for line in listing.splitlines():
        parts = line.split()
        if len(parts) >= 2 and parts[0].startswith("get") and parts[1] != "stub":
            names.append(parts[0])
    return names


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("host")
    parser.add_argument("--screenshot")
    parser.add_argument("--chromium", default="/usr/bin/chromium")
    options = parser.parse_args()

    results = []

    def check(name, ok, detail=""):
        results.append(ok)
        print(f"{'ok  ' if ok else 'FAIL'} {name}" + (f": {detail}" if detail and not ok else ""))

    expected = computing_exports(options.host)
    url = pathlib.Path(options.page).resolve().as_uri()
    browser = Browser(options.chromium)
    try:
        target = browser.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = browser.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Page", "Runtime", "Log", "Network"):
            browser.send(f"{domain}.enable", session=session)
        browser.send("Emulation.setDeviceMetricsOverride",
                     {"width": 1280, "height": 2000, "deviceScaleFactor": 1, "mobile": False}, session=session)
        browser.send("Page.navigate", {"url": url}, session=session)
        browser.wait_for("Page.loadEventFired")
        seen = json.loads(browser.send("Runtime.evaluate", {"expression": INSPECT, "returnByValue": True},
                                       session=session)["result"]["value"])

        def events(method):
            return [e["params"] for e in browser.events if e.get("method") == method]

        errors = [e["exceptionDetails"].get("exception", {}).get("description") or e["exceptionDetails"].get("text")
                  for e in events("Runtime.exceptionThrown")]
        errors += [e["entry"]["text"] for e in events("Log.entryAdded") if e["entry"]["level"] == "error"]
        errors += [str(e["args"]) for e in events("Runtime.consoleAPICalled") if e["type"] == "error"]
        errors += [f"{e.get('errorText')} {e.get('requestId')}" for e in events("Network.loadingFailed")]
        check("page loads without errors", not errors, "; ".join(map(str, errors[:5])))
        requested = [e["request"]["url"] for e in events("Network.requestWillBeSent")]
        remote = [u for u in requested if not u.startswith(("file:", "data:", "about:"))]
        check("nothing but local files requested", not remote, ", ".join(remote[:5]))
        check("title", seen["title"] == "funcplug accuracy atlas", seen["title"])

        check("every plot image loads", seen["images"] > 0 and not seen["broken"],
              f"{len(seen['broken'])} of {seen['images']} broken: {seen['broken'][:5]}")
        check("one plot per export section", seen["images"] == seen["sections"] == len(expected),
              f"{seen['images']} images, {seen['sections']} sections, {len(expected)} computing exports")
        check("one summary row per computing export",
              len(seen["rows"]) == len(expected) and sorted(seen["rows"]) == sorted(expected),
              f"{len(seen['rows'])} rows; missing {sorted(set(expected) - set(seen['rows']))}, "
              f"extra {sorted(set(seen['rows']) - set(expected))}")

        by_name = json.loads(browser.send("Runtime.evaluate", {"expression": SORT % 0, "returnByValue": True},
                                          session=session)["result"]["value"])
        check("a click sorts by export name", by_name == sorted(by_name, key=str.lower), str(by_name[:5]))
        worst = json.loads(browser.send("Runtime.evaluate", {"expression": SORT % 3, "returnByValue": True},
                                        session=session)["result"]["value"])
        worst = [float("inf") if w is None else w for w in worst]
        check("a click sorts by worst error, largest first", worst == sorted(worst, reverse=True), str(worst[:5]))
        browser.send("Runtime.evaluate", {"expression": "window.scrollTo(0, 0)"}, session=session)

        if options.screenshot:
            import base64
            shot = browser.send("Page.captureScreenshot", {"format": "png"}, session=session)
            pathlib.Path(options.screenshot).write_bytes(base64.b64decode(shot["data"]))
            print(f"screenshot: {options.screenshot}")
    finally:
        browser.close()

    failed = results.count(False)
    print(f"atlas page: {len(results) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
