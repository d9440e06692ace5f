#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""The built program in a real X session: Xvfb, a window manager, and real X
input from xdotool; the window manager's close command by wmctrl.

    real_window.py --program PATH --forms DIR [--wm WM] SCENARIO

WM is one of the window managers below (openbox unless given).

SCENARIO is one of:
  whole_lesson  the About box from the menu, the four quiz windows passed by
                clicking the boxes and lists of each key, the code table
                opened and closed, the goodbye; the program ends with 0.
  close_quiz    a rejected answer on Form2; the window manager's close on
                Form2 while the message is up does nothing; after the message,
                the same close ends the program with 0.

CTest runs it under dbus-run-session, so that the program finds a session bus
as on a desktop. Window places come from the window definitions (the .ui
files in DIR). Every wait is on a window appearing or going, bounded by a
timeout; on a timeout the program is killed and the scenario fails. Exits 77
(skipped) when a tool is missing.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

SKIPPED = 77
# Seconds for any one window to come or go: only a guard against a hang, so
# generous enough for a machine under heavy load.
WAIT = 60.0

# The lesson's facts, shared with the C++ tests.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "lesson.json"),
          encoding="utf-8") as facts_file:
    FACTS = json.load(facts_file)
# The boxes each check-box window wants checked, by its definition's file; the others stay clear.
CHECKED = {q["unit"] + ".ui": [b["name"] for b in q["boxes"] if b["checked"]] for q in FACTS["checkBoxQuizzes"]}
# Form5's lists: the row of the word each wants.
WORD_ROW = {c["list"]: FACTS["comparisonQuiz"]["words"].index(c["word"]) for c in FACTS["comparisonQuiz"]["lists"]}

INTRO = "Символьные переменные"
QUIZZES = [(q["unit"] + ".ui", q["title"]) for q in FACTS["checkBoxQuizzes"]]
COMPARISON = (FACTS["comparisonQuiz"]["unit"] + ".ui", FACTS["comparisonQuiz"]["title"])
TABLE = "Коды  символов"
ABOUT = "About"
MESSAGE = FACTS["caption"]  # every message box's caption
PROGRAM = "bukvograd"  # the windows' class; also the name of a popup (menu, list)


# Each window manager as it runs on a bare X server: what starts it, and the
# Debian package it comes in.
WINDOW_MANAGERS = {
    "openbox": ["openbox"],
    # xfwm4 without its compositor: the screen is then what the X server
    # holds, not a composited copy of it.
    "xfwm4": ["xfwm4", "--compositor=off", "--sm-client-disable"],
    "mutter": ["mutter", "--x11", "--replace", "--sm-disable"],
}


class Failure(Exception):
    pass


def step(text):
    print(f"-- {text}", flush=True)


class Definition:
    """Client-area geometry of the controls of one window definition."""

    def __init__(self, path):
        root = ET.parse(path).getroot()
        form = root.find("widget")
        self.client_height = int(form.find("property[@name='ClientHeight']/number").text)
        self.places = {}
        for widget in form.iter("widget"):
            rect = widget.find("property[@name='geometry']/rect")
            if rect is not None:
                self.places[widget.get("name")] = tuple(int(rect.find(k).text) for k in ("x", "y", "width", "height"))

    def centre(self, name):
        x, y, w, h = self.places[name]
        return x + w // 2, y + h // 2

    def box_mark(self, name):
        # The check mark's square stands at the left end of the box.
        x, y, w, h = self.places[name]
        return x + 7, y + h // 2


class Session:
    """An X server with a window manager, and the program running in it."""

    def __init__(self, program, workdir, wm):
        self.program = program
        self.wm = wm
        self.workdir = workdir
        self.processes = []
        self.app = None
        self.log_path = os.path.join(workdir, "program.log")

    def open(self):
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                                 "-nolisten", "tcp"], pass_fds=[write_end],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(xvfb)
        os.close(write_end)
        display = self._read_display(read_end)
        runtime = os.path.join(self.workdir, "runtime")
        os.mkdir(runtime, 0o700)
        self.env = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "WAYLAND"))}
        self.env.update(DISPLAY=f":{display}", QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime,
                        HOME=self.workdir, XDG_CONFIG_HOME=os.path.join(self.workdir, "config"))
        wm = subprocess.Popen(WINDOW_MANAGERS[self.wm], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(wm)

        def wm_ready():
            if wm.poll() is not None:
                raise Failure(f"the window manager exited ({wm.returncode}) as it started")
            return self._quiet(["wmctrl", "-m"]).returncode == 0

        self._until(wm_ready, "the window manager to start")

    def _read_display(self, fd):
        deadline = time.monotonic() + WAIT
        data = b""
        os.set_blocking(fd, False)
        while not data.endswith(b"\n"):
            if time.monotonic() > deadline or self.processes[0].poll() is not None:
                raise Failure("Xvfb did not start")
            try:
                chunk = os.read(fd, 16)
                if not chunk:
                    raise Failure("Xvfb did not start")
                data += chunk
            except BlockingIOError:
                time.sleep(0.05)
        os.close(fd)
        return int(data)

    def _quiet(self, args, timeout=WAIT):
        return subprocess.run(args, env=self.env, capture_output=True, text=True, timeout=timeout)

    def _until(self, condition, what):
        deadline = time.monotonic() + WAIT
        while not condition():
            if time.monotonic() > deadline:
                raise Failure(f"timed out waiting for {what}")
            if self.app is not None and self.app.poll() is not None:
                raise Failure(f"the program ended (exit {self.app.returncode}) while waiting for {what}")
            time.sleep(0.05)

    def xdotool(self, *args):
        result = self._quiet(["xdotool", *map(str, args)])
        if result.returncode != 0:
            raise Failure(f"xdotool {' '.join(map(str, args))}: {result.stderr.strip()}")
        return result.stdout

    def start(self):
        self.log = open(self.log_path, "w")
        self.app = subprocess.Popen([self.program], env=self.env, stdout=self.log, stderr=subprocess.STDOUT,
                                    cwd=self.workdir)

    def visible(self, title):
        result = self._quiet(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"])
        return [int(w) for w in result.stdout.split()]

    def wait_window(self, title):
        """The window with this title, once it is mapped and the window
        manager has placed it."""
        try:
            result = self._quiet(["xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{title}$"])
        except subprocess.TimeoutExpired:
            raise Failure(f"no window \"{title}\" within {WAIT:.0f} s") from None
        windows = [int(w) for w in result.stdout.split()]
        if not windows:
            raise Failure(f"no window \"{title}\"")
        window = windows[-1]
        # Placing can move a window just after it is mapped: wait until it stays.
        last = [None]

        def settled():
            now = self._quiet(["xdotool", "getwindowgeometry", str(window)]).stdout
            same = now == last[0]
            last[0] = now
            return same

        self._until(settled, f"\"{title}\" to settle")
        return window

    def popups(self):
        """The open popups (a menu, a list's items): windows of the program
        that have no caption of their own."""
        result = self._quiet(["xdotool", "search", "--onlyvisible", "--class", f"^{PROGRAM}$"])
        return [int(w) for w in result.stdout.split()
                if self._quiet(["xdotool", "getwindowname", w]).stdout.strip() == PROGRAM]

    def shown(self):
        """The captions of the program's windows that are showing, sorted."""
        result = self._quiet(["xdotool", "search", "--onlyvisible", "--class", f"^{PROGRAM}$"])
        names = (self._quiet(["xdotool", "getwindowname", w]).stdout.strip() for w in result.stdout.split())
        return sorted(name for name in names if name != PROGRAM)

    def expect_shown(self, *titles):
        now = self.shown()
        if now != sorted(titles):
            raise Failure(f"showing {now}, expected {sorted(titles)}")

    def wait_popup(self):
        found = []
        self._until(lambda: found.extend(self.popups()) or found, "a popup")
        return found[0]

    def wait_popup_gone(self, popup):
        self._until(lambda: popup not in self.popups(), "the popup to close")

    def wait_gone(self, window, title):
        self._until(lambda: window not in self.visible(title), f"\"{title}\" to close")

    def size(self, window):
        fields = dict(line.split("=", 1) for line in self.xdotool("getwindowgeometry", "--shell", window).split())
        return int(fields["WIDTH"]), int(fields["HEIGHT"])

    def click(self, window, x, y):
        self.xdotool("mousemove", "--window", window, x, y, "click", "1")

    def pick(self, popup, x, y):
        """A click on a popup's item as a hand makes it: the pointer comes
        to the item from a little way off. A list takes no click at the very
        point that opened it, just after opening."""
        self.xdotool("mousemove", "--window", popup, x + 12, y)
        self.click(popup, x, y)

    def key(self, window, key):
        self.xdotool("windowactivate", "--sync", window)
        self.xdotool("key", key)

    def close_by_wm(self, window):
        """The window manager's close command, as the title bar's button gives it."""
        result = self._quiet(["wmctrl", "-i", "-c", hex(window)])
        if result.returncode != 0:
            raise Failure(f"wmctrl -c: {result.stderr.strip()}")

    def expect_exit_0(self):
        """The program ends by itself, with exit code 0, having printed
        nothing (no Qt warning, no sanitizer report), and no window is left."""
        try:
            code = self.app.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not end within {WAIT:.0f} s") from None
        if code != 0:
            raise Failure(f"exit code {code}")
        if self.output():
            raise Failure("the program printed something")
        self.expect_shown()

    def output(self):
        self.log.flush()
        with open(self.log_path) as log:
            return log.read().strip()

    def close(self):
        for process in [self.app, *reversed(self.processes)]:
            if process is not None and process.poll() is None:
                process.kill()
                process.wait()
        if self.app is not None:
            self.log.close()


def client_offset(session, window, definition):
    """How far below the window's top its client area starts (the menu bar)."""
    return session.size(window)[1] - definition.client_height


def dismiss_message(session, over):
    box = session.wait_window(MESSAGE)
    session.expect_shown(over, MESSAGE)
    session.key(box, "Return")
    session.wait_gone(box, MESSAGE)


def pass_check_boxes(session, forms, unit, title, next_title):
    definition = Definition(os.path.join(forms, unit))
    window = session.wait_window(title)
    step(f"{title}: checking {', '.join(CHECKED[unit])}")
    top = client_offset(session, window, definition)
    for name in CHECKED[unit]:
        x, y = definition.box_mark(name)
        session.click(window, x, y + top)
    x, y = definition.centre("Button1")
    session.click(window, x, y + top)
    dismiss_message(session, title)
    try:
        session.wait_window(next_title)
    except Failure:
        if session.shown() == [title]:
            raise Failure(f"\"{title}\" did not accept its answers") from None
        raise
    session.expect_shown(next_title)


def choose(session, window, definition, top, name):
    x, y = definition.centre(name)
    session.click(window, x, y + top)
    popup = session.wait_popup()
    width, height = session.size(popup)
    row = WORD_ROW[name]
    session.pick(popup, width // 2, height * (2 * row + 1) // 4)
    session.wait_popup_gone(popup)


def whole_lesson(session, forms):
    session.start()
    intro_definition = Definition(os.path.join(forms, "Unit1.ui"))
    intro = session.wait_window(INTRO)
    session.expect_shown(INTRO)

    step("the About box from the menu, closed with Enter")
    session.click(intro, 20, client_offset(session, intro, intro_definition) // 2)
    menu = session.wait_popup()
    session.pick(menu, 40, 10)  # "О программе...", the menu's first item
    session.wait_popup_gone(menu)
    about = session.wait_window(ABOUT)
    session.expect_shown(INTRO, ABOUT)
    session.key(about, "Return")
    session.wait_gone(about, ABOUT)
    session.expect_shown(INTRO)

    step("a click on the lesson panel")
    x, y = intro_definition.centre("RTFLabel1")
    session.click(intro, x, y + client_offset(session, intro, intro_definition))
    titles = [title for _, title in QUIZZES] + [COMPARISON[1]]
    session.wait_window(titles[0])
    session.expect_shown(titles[0])
    for (unit, title), next_title in zip(QUIZZES, titles[1:]):
        pass_check_boxes(session, forms, unit, title, next_title)

    unit, title = COMPARISON
    definition = Definition(os.path.join(forms, unit))
    window = session.wait_window(title)
    top = client_offset(session, window, definition)
    lists = sorted((n for n in definition.places if n.startswith("ComboBox")), key=lambda n: int(n[8:]))
    step(f"{title}: the first five lists, the code table, the other five")
    for name in lists[:5]:
        choose(session, window, definition, top, name)
    x, y = definition.centre("Button2")
    session.click(window, x, y + top)
    table = session.wait_window(TABLE)
    session.expect_shown(title, TABLE)
    session.close_by_wm(table)
    session.wait_gone(table, TABLE)
    session.expect_shown(title)
    for name in lists[5:]:
        choose(session, window, definition, top, name)

    step("'>' and the two messages, each dismissed with Enter")
    x, y = definition.centre("Button1")
    session.click(window, x, y + top)
    dismiss_message(session, title)
    dismiss_message(session, title)
    session.expect_exit_0()


def close_quiz(session, forms):
    session.start()
    intro_definition = Definition(os.path.join(forms, "Unit1.ui"))
    intro = session.wait_window(INTRO)
    x, y = intro_definition.centre("RTFLabel1")
    session.click(intro, x, y + client_offset(session, intro, intro_definition))
    unit, title = QUIZZES[0]
    definition = Definition(os.path.join(forms, unit))
    window = session.wait_window(title)

    step(f"{title}: '>' with nothing checked; the window manager's close while the message is up")
    x, y = definition.centre("Button1")
    session.click(window, x, y + client_offset(session, window, definition))
    box = session.wait_window(MESSAGE)
    session.expect_shown(title, MESSAGE)
    session.close_by_wm(window)
    # The window manager handles requests in order: once it has activated the
    # box, it has passed the close on to the program too.
    session.key(box, "Return")
    session.wait_gone(box, MESSAGE)
    if session.app.poll() is not None:
        raise Failure("a close command on a window under a message box ended the program")
    session.expect_shown(title)

    step(f"{title}: the window manager's close")
    session.close_by_wm(window)
    session.expect_exit_0()


SCENARIOS = {"whole_lesson": whole_lesson, "close_quiz": close_quiz}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--forms", required=True)
    parser.add_argument("--wm", choices=sorted(WINDOW_MANAGERS), default="openbox")
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    args = parser.parse_args()

    tools = ("Xvfb", WINDOW_MANAGERS[args.wm][0], "xdotool", "wmctrl")
    missing = [tool for tool in tools if not shutil.which(tool)]
    if missing:
        print(f"skipped: {', '.join(missing)} not installed (scripts/test installs them)")
        return SKIPPED

    with tempfile.TemporaryDirectory(prefix="bukvograd-e2e-") as workdir:
        session = Session(os.path.abspath(args.program), workdir, args.wm)
        try:
            session.open()
            SCENARIOS[args.scenario](session, args.forms)
        except (Failure, subprocess.TimeoutExpired) as failure:
            print(f"FAIL: {failure}")
            if session.app is not None and session.output():
                print("the program printed:\n" + session.output())
            return 1
        finally:
            session.close()
    print(f"PASS: {args.scenario} under {args.wm}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
