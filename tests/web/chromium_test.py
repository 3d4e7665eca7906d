#!/usr/bin/env python3
"""The web page in headless Chromium: level 1 played from a script, kept over a reload.

    chromium_test.py PAGE_DIR SERVER

Starts its own page server (SERVER is tools/web/serve.py) on a free loopback port and
Chromium with a fresh profile in a temporary folder, driven over the DevTools protocol on
a pipe (--remote-debugging-pipe: NUL-separated JSON on fds 3 and 4). It opens the page on
level 1 with an input script that solves it, waits for the solved level's write and for
the page to have saved its data folder, reloads the page, checks that the game reads the
solved level back at start, that touches are taps (one presses the HUD's retry button,
one fires the bullet), that Escape (the back key) leaves the level for the menu, and that
the player is told when the browser refuses to save and when it cannot give the stored
folder back. Any step that fails or takes too long
is one line saying which, and exit 1 (VX_WEB_TEST_VERBOSE=1 adds the page's last console lines on stderr).
The browser is found as $VX_CHROMIUM, else `chromium` on PATH.
"""

import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse

# Level 1 won in a way that does not hang on the browser's frame times: a tap on the
# shooting barrel (0, -3.85) starts bullet time, which slows its arrow, and the shot at
# 4.3 s then wins with frames from 4 to 144 a second (simulate --fps); a plain shot's
# winning moments are a few frames wide.
LEVEL1_SCRIPT = '{"t":0.5,"tap":[0,-3.85]}\n{"t":4.3,"tap":[-2.2,3.0]}'
SOLVED_LINE = '"event":"pref","key":"LevelSolved","value":"1;"'
RESTORED_LINE = 'profile: levels solved "1;"'
FRESH_LINE = 'profile: levels solved ""'
PLAYING_LINE = '"event":"GameStateChanged","new":"Playing"'
SHOT_LINE = '"cue":"cannonShot"'
MENU_LINE = '"event":"scene","name":"FirstScene"'
BUTTON_LINE = '"event":"sound","cue":"button"'
REFUSED_ALERT_LINE = '"event":"alert","title":"Progress not saved"'
UNREAD_ALERT_LINE = '"event":"alert","title":"Progress unavailable"'
# Every IndexedDB transaction refused, as a full or blocked storage refuses them.
REFUSE_STORAGE = ("IDBDatabase.prototype.transaction = function() {"
                  " throw new DOMException('the test fills the storage', 'QuotaExceededError'); }; true")
FIRST_FRAME_LINE = "first frame shown"


class Failure(Exception):
    pass


class DevTools:
    """The browser end of --remote-debugging-pipe: commands out on one pipe, answers and
    events back on the other, each message a JSON object followed by a NUL byte."""

    def __init__(self, to_browser, from_browser):
        self.out = to_browser
        self.inp = from_browser
        self.buffer = b""
        self.next_id = 0
        self.events = []

    def send(self, method, params=None, session=None, timeout=15):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.out, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            reply = self.receive(deadline)
            if reply is None:
                raise Failure(f"{method}: no answer from the browser within {timeout} s")
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise Failure(f"{method}: {reply['error'].get('message')}")
                return reply.get("result", {})
            self.events.append(reply)

    def receive(self, deadline):
        while b"\0" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            ready, _, _ = select.select([self.inp], [], [], left)
            if not ready:
                return None
            chunk = os.read(self.inp, 1 << 16)
            if not chunk:
                raise Failure("the browser closed its DevTools pipe (did it crash?)")
            self.buffer += chunk
        message, _, self.buffer = self.buffer.partition(b"\0")
        return json.loads(message)

    def pump(self, seconds):
        """Collects events for up to `seconds`."""
        deadline = time.monotonic() + seconds
        message = self.receive(deadline)
        if message is not None:
            self.events.append(message)


class Page:
    def __init__(self, tools, session):
        self.tools = tools
        self.session = session
        self.lines = []

    def call(self, method, params=None, timeout=15):
        return self.tools.send(method, params, self.session, timeout)

    def take_events(self):
        for event in self.tools.events:
            if event.get("sessionId") != self.session:
                continue
            method = event.get("method")
            params = event.get("params", {})
            if method == "Runtime.consoleAPICalled":
                self.lines.append(" ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", [])))
            elif method == "Runtime.exceptionThrown":
                details = params.get("exceptionDetails", {})
                text = details.get("exception", {}).get("description") or details.get("text", "")
                self.lines.append("exception: " + text.splitlines()[0] if text else "exception")
        self.tools.events.clear()

    def wait_for_line(self, part, seconds, step):
        deadline = time.monotonic() + seconds
        while True:
            self.take_events()
            for line in self.lines:
                if line.startswith("exception: "):
                    raise Failure(f"{step}: the page threw {line[11:]}")
                if part in line:
                    return line
            if time.monotonic() >= deadline:
                last = self.lines[-1] if self.lines else "(no console line)"
                raise Failure(f"{step}: no console line with {part!r} within {seconds} s; the last was: {last}")
            self.tools.pump(min(0.5, max(0.0, deadline - time.monotonic())))

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        return result.get("result", {}).get("value")

    def wait_until(self, expression, seconds, step):
        deadline = time.monotonic() + seconds
        while not self.evaluate(expression):
            if time.monotonic() >= deadline:
                raise Failure(f"{step}: not done within {seconds} s")
            self.tools.pump(0.2)


def canvas_point(page, x, y):
    """A point of the game's 1080 x 1920 canvas as a point of the page (CSS pixels)."""
    box = page.evaluate("(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
                        " return [r.left, r.top, r.width, r.height]; })()")
    if not box or box[2] <= 0:
        raise Failure("find the game's canvas on the page")
    return box[0] + box[2] * x / 1080, box[1] + box[3] * y / 1920


def until_line(page, act, part, step, tries=5):
    """Acts, then waits a second for a console line with `part`; a few times."""
    for _ in range(tries):
        page.lines.clear()
        act()
        try:
            page.wait_for_line(part, 1, step)
            return
        except Failure:
            pass
    raise Failure(f"{step}: {tries} tries a second apart had no effect")


def touch(page, x, y):
    """One finger down and up at a point of the page (CSS pixels)."""
    page.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
    point = [{"x": x, "y": y, "id": 1}]
    page.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
    page.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


def press(page, key, code):
    """One key down and up."""
    for kind in ("rawKeyDown", "keyUp"):
        page.call("Input.dispatchKeyEvent", {"type": kind, "key": key, "code": key, "windowsVirtualKeyCode": code,
                                             "nativeVirtualKeyCode": code})


def start_server(server, page_dir):
    proc = subprocess.Popen([sys.executable, server, page_dir, "--port", "0"], stdout=subprocess.PIPE, text=True)
    ready, _, _ = select.select([proc.stdout], [], [], 10)
    line = proc.stdout.readline().strip() if ready else ""
    if not line.startswith("http://127.0.0.1:"):
        proc.kill()
        raise Failure("start the page server: it printed no address")
    return proc, line


def start_browser(profile):
    browser = os.environ.get("VX_CHROMIUM") or shutil.which("chromium")
    if not browser:
        raise Failure("find the browser: no chromium on PATH and VX_CHROMIUM is not set (scripts/web installs it)")
    to_browser_r, to_browser_w = os.pipe()
    from_browser_r, from_browser_w = os.pipe()

    def pipes():
        os.dup2(to_browser_r, 3)
        os.dup2(from_browser_w, 4)

    args = [browser, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--disable-default-apps", "--mute-audio", "--remote-debugging-pipe",
            f"--user-data-dir={profile}", "--window-size=540,960", "about:blank"]
    if os.geteuid() == 0:
        args.insert(1, "--no-sandbox")  # the sandbox refuses to run as root
    log = open(os.path.join(profile, "..", "chromium.log"), "w")
    proc = subprocess.Popen(args, preexec_fn=pipes, pass_fds=(3, 4), stdin=subprocess.DEVNULL,
                            stdout=log, stderr=log)
    os.close(to_browser_r)
    os.close(from_browser_w)
    return proc, DevTools(to_browser_w, from_browser_r)


def open_page(tools):
    target = tools.send("Target.createTarget", {"url": "about:blank"})["targetId"]
    session = tools.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
    page = Page(tools, session)
    page.call("Runtime.enable")
    page.call("Page.enable")
    return page


def run(page_dir, server):
    work = tempfile.mkdtemp(prefix="vx-web-test-")
    profile = os.path.join(work, "profile")
    os.mkdir(profile)
    server_proc = browser_proc = page = None
    step = "start"
    try:
        step = "start the page server"
        server_proc, address = start_server(server, page_dir)
        step = "start the browser"
        browser_proc, tools = start_browser(profile)
        tools.send("Browser.getVersion", timeout=30)
        page = open_page(tools)

        query = urllib.parse.urlencode({"level": 1, "verbose": 1, "trace": 1, "play": LEVEL1_SCRIPT})
        page.call("Page.navigate", {"url": address + "?" + query})
        page.wait_for_line(FRESH_LINE, 60, "open the page on a fresh profile")
        page.wait_for_line(SOLVED_LINE, 60, "solve level 1 from the script")
        page.wait_until("Module.vxDurable !== undefined && Module.vxDurable.idle()", 20,
                        "save the data folder in the browser's storage")

        page.lines.clear()
        query = urllib.parse.urlencode({"level": 1, "verbose": 1, "trace": 1})
        page.call("Page.navigate", {"url": address + "?" + query})
        line = page.wait_for_line("profile: levels solved", 60, "reload the page")
        if RESTORED_LINE not in line:
            raise Failure(f"find the solved level after the reload: the page read {line!r}")

        # A finger on the screen is a tap as the mouse's is: on the HUD's retry button (the
        # UI's hit test, through the page's scaling of the canvas) it restarts the level,
        # in the play area it fires the bullet. The level takes a moment to take taps, so
        # each is tried a few times, a second apart.
        page.wait_for_line(PLAYING_LINE, 30, "start level 1 again")
        page.wait_for_line(FIRST_FRAME_LINE, 30, "draw level 1")
        retry = canvas_point(page, 980, 110)
        until_line(page, lambda: touch(page, *retry), BUTTON_LINE, "press the retry button with a touch")
        page.wait_for_line(PLAYING_LINE, 30, "restart level 1")
        until_line(page, lambda: touch(page, *canvas_point(page, 540, 1300)), SHOT_LINE,
                   "fire the bullet with a touch")
        # Escape is the device's back key: the play scene goes back to the menu.
        press(page, "Escape", 27)
        page.wait_for_line(MENU_LINE, 10, "leave the level with the back key")
        # A browser that refuses to keep the folder (its storage full): the save is tried
        # twice, then the player hears that progress is not being saved.
        page.wait_until("Module.vxDurable.idle()", 20, "finish the saves of the level")
        page.lines.clear()
        page.evaluate(REFUSE_STORAGE)
        page.evaluate("Module.vxDurable.save(); true")
        page.wait_for_line(REFUSED_ALERT_LINE, 20, "tell the player that the browser refused to save")
        # The same refusal from the start: the stored folder cannot be read back, so the
        # game starts empty and says that this session is not kept.
        page.call("Page.addScriptToEvaluateOnNewDocument", {"source": REFUSE_STORAGE})
        page.lines.clear()
        page.call("Page.navigate", {"url": address + "?" + urllib.parse.urlencode({"verbose": 1, "trace": 1})})
        page.wait_for_line(UNREAD_ALERT_LINE, 60, "tell the player that the stored progress could not be read")
        try:
            tools.send("Browser.close", timeout=5)
        except Failure:
            pass
        print("web.chromium: level 1 solved in the page and still recorded after a reload; touches press a "
              "button and fire, Escape goes back; a refused save and an unread profile are told")
        return 0
    except Failure as e:
        print(f"web.chromium: {e}")
        if os.environ.get("VX_WEB_TEST_VERBOSE") and page:
            page.take_events()
            print("\n".join(page.lines[-40:]), file=sys.stderr)
        return 1
    except OSError as e:
        print(f"web.chromium: {step}: {e}")
        return 1
    finally:
        for proc in (browser_proc, server_proc):
            if proc and proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(10)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__.splitlines()[2].strip(), file=sys.stderr)
        sys.exit(2)
    sys.exit(run(sys.argv[1], sys.argv[2]))
