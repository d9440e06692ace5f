#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""The built program on a Wayland desktop: weston's headless compositor with
XWayland, screenshots by weston-screenshooter.

    weston_session.py --program PATH --qt-plugins DIR --shots DIR SCENARIO

SCENARIO is one of:
  xwayland  an X display and a Wayland one, QT_QPA_PLATFORM unset: the
            program takes the X display (its windows are X windows there),
            though the display number weston would take first has its
            abstract socket held elsewhere.
  native    a Wayland display only: the program runs on Wayland itself.
  asked     both displays, QT_QPA_PLATFORM=wayland: the user's choice holds,
            and no window goes to the X display.

Headless weston has no input devices, so the lesson is walked over AT-SPI,
as assistive technology walks it: the intro's lesson pressed, the boxes of
each check-box quiz toggled, the comparison quiz answered wrongly once and
then by choosing each list's item, every message answered by its OK. Each
ending gives exit code 0: the goodbye, the menu's "Выход", and, through
XWayland, the window manager's close of a quiz window. Screenshots of the
desktop (saved in the shots folder) show the intro and the comparison quiz.
Run inside dbus-run-session. Exits 77 (skipped) when a tool is missing."""

import argparse
import os
import re
import shutil
import socket
import struct
import sys
import tempfile
import zlib

sys.dont_write_bytecode = True  # no compiled copy of the harness in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import harness  # noqa: E402
from harness import FACTS, INTRO, Failure, check  # noqa: E402

TITLE = FACTS["caption"]
RETRY, ACCEPTED, GOODBYE = (FACTS["messages"][m] for m in ("retry", "accepted", "goodbye"))
ANSWERS = {c["caption"]: c["word"] for c in FACTS["comparisonQuiz"]["lists"]}
NEXT = FACTS["nextButton"]
SOCKET = "bukvograd-test"
X11_SOCKETS = "/tmp/.X11-unix"
BACKGROUND = 0xFF204A87  # the desktop's one colour, with no panel on it


def png_colours(path):
    """The number of distinct colours in an 8-bit RGB(A) PNG (what
    weston-screenshooter writes)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour_type, _, _, interlace = header
    if depth != 8 or colour_type not in (2, 6) or interlace:
        raise ValueError("unexpected PNG format")
    bpp = 3 if colour_type == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    previous = bytearray(stride)
    colours = set()
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = previous[i]
            c = previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        colours.update(bytes(line[i:i + 3]) for i in range(0, stride, bpp))
        previous = line
    return len(colours)


class Session(harness.Session):
    """weston with XWayland, and the program run on it."""

    def __init__(self, args, workdir):
        super().__init__(args.program, workdir)
        self.args = args
        self.weston = None

    def open(self):
        self.runtime = self.env["XDG_RUNTIME_DIR"]
        config = os.path.join(self.workdir, "weston.ini")
        with open(config, "w") as f:
            f.write("[core]\nidle-time=0\n[shell]\npanel-position=none\nbackground-color=0x%08X\n" % BACKGROUND)
        self.log_path = os.path.join(self.workdir, "weston.log")
        # weston's XWayland binds its socket in this folder and crashes when
        # it is not there; a booted system makes it (systemd-tmpfiles), a
        # fresh root or container does not.
        try:
            os.mkdir(X11_SOCKETS)
            os.chmod(X11_SOCKETS, 0o1777)
        except FileExistsError:
            pass
        if self.scenario == "xwayland":
            self.hold_display_elsewhere()
        # weston 10 (Debian 12) keeps a display number whose abstract socket it
        # could not bind, and X clients, which try that socket first, then
        # reach the server that holds it. Locked, weston passes it by.
        for number in harness.abstract_x_displays():
            harness.lock_display(number)
        self.weston = self.spawn(
            ["weston", "--backend=headless-backend.so", "--use-pixman", "--xwayland", "--debug",
             "--socket=" + SOCKET, "--width=1280", "--height=1024", "--config=" + config, "--log=" + self.log_path])

        def x_display():
            if not os.path.exists(self.log_path):
                return None
            with open(self.log_path, errors="replace") as log:
                found = re.search(r"xserver listening on display (:\d+)", log.read())
            return found and os.path.exists(os.path.join(self.runtime, SOCKET)) and found.group(1)

        self.display = self.until(x_display, "weston and its X display")

    def hold_display_elsewhere(self):
        """The abstract socket of the first display number that weston would
        take, held without a lock file, as a server of another system sharing
        the network namespace holds it: the program must still come to this
        weston's X display, and the reader to this session's desktop."""
        held = harness.abstract_x_displays()
        number = next(n for n in range(1000) if not os.path.exists(f"/tmp/.X{n}-lock") and n not in held)
        self.elsewhere = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.elsewhere.bind(f"\0{X11_SOCKETS}/X{number}")
        self.elsewhere.listen()

    def watch(self):
        return {"weston": self.weston, **super().watch()}

    def start(self, scenario):
        settings = dict(WAYLAND_DISPLAY=SOCKET, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        if scenario in ("xwayland", "asked"):
            settings["DISPLAY"] = self.display
        if scenario == "asked":
            settings["QT_QPA_PLATFORM"] = "wayland"
        super().start(**settings)
        return find_application(self.app.pid, self.app)

    def x_windows(self, title):
        """The program's mapped X windows of that title on the X display."""
        return harness.windows(dict(self.env, DISPLAY=self.display), "--name", "^%s$" % re.escape(title))

    def expect_platform(self, title):
        """X11 through XWayland, or Wayland itself, as the scenario wants."""
        on_x = self.x_windows(title) if self.scenario != "native" else []
        if self.scenario == "xwayland":
            check(bool(on_x), "\"%s\" is an X window on XWayland's display" % title)
        else:
            check(not on_x, "\"%s\" is a Wayland window, none of the X display's" % title)

    def screenshot(self, name):
        """The desktop as weston draws it, kept in the shots folder."""
        with tempfile.TemporaryDirectory(dir=self.workdir) as here:
            result = harness.run(["weston-screenshooter"], dict(self.env, WAYLAND_DISPLAY=SOCKET), cwd=here)
            made = os.listdir(here)
            if result.returncode != 0 or len(made) != 1:
                raise Failure("weston-screenshooter: %s" % (result.stderr.strip() or "no picture"))
            path = os.path.join(self.args.shots, "%s-%s.png" % (self.scenario, name))
            shutil.move(os.path.join(here, made[0]), path)
        return path

    def expect_shown(self, name):
        """A window is on the desktop: its picture has more than the desktop's
        one colour, many more (text)."""
        def drawn():
            return png_colours(self.screenshot(name)) > 50
        self.until(drawn, "the screenshot to show " + name)
        check(True, "the screenshot shows " + name)

    def expect_exit_0(self):
        code = harness.exit_code(self.app, "the program to end")
        check(code == 0, "the program ends with exit code 0")
        printed = self.output()
        check(not printed, "and printed nothing" + (": " + printed if printed else ""))
        self.app = None

    def report(self, failure):
        """The failure, the desktop at it, and the last of what the program
        and weston printed."""
        print("FAIL:", failure, flush=True)
        try:
            print("the desktop at the failure:", self.screenshot("failure"), flush=True)
        except Exception:
            pass
        for name in ("program.log", "weston.log"):
            path = os.path.join(self.workdir, name)
            if os.path.exists(path):
                with open(path, errors="replace") as f:
                    lines = f.read().splitlines()[-40:]
                print("-- %s:" % name, *lines, sep="\n", flush=True)


def actions(acc):
    action = acc.queryAction()
    return {action.getName(i): i for i in range(action.nActions)}


def act(acc, name):
    acc.queryAction().doAction(actions(acc)[name])


def intro_window(session, app):
    intro = wait_on_tree(lambda: top_level(app, pyatspi.ROLE_DIALOG, INTRO), "the intro window", session.app)
    session.expect_platform(INTRO)
    return intro


def whole_lesson(session):
    app = session.start(session.scenario)
    intro = intro_window(session, app)
    session.expect_shown("intro")
    [lesson] = [n for n in nodes(intro) if n.getRole() == pyatspi.ROLE_LABEL and "Press" in actions(n)]
    act(lesson, "Press")
    for title, marks in QUIZZES:
        pass_quiz(session.app, app, title, marks)
    quiz = wait_on_tree(lambda: top_level(app, pyatspi.ROLE_DIALOG, LAST_QUIZ), "the comparison quiz", session.app)
    session.expect_platform(LAST_QUIZ)
    session.expect_shown("comparison")
    [next_button] = [n for n in nodes(quiz) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == NEXT]
    press(next_button)
    answer_message(session.app, app, RETRY)
    for combo in (n for n in nodes(quiz) if n.getRole() == pyatspi.ROLE_COMBO_BOX):
        [comparison] = labelled_by(combo)
        [item] = [n for n in nodes(combo) if n.getRole() == pyatspi.ROLE_LIST_ITEM and n.name == ANSWERS[comparison]]
        act(item, "Toggle")
        wait_on_tree(lambda: combo.queryText().getText(0, -1) == item.name, "%s to read %s" % (comparison, item.name),
                     session.app)
    press(next_button)
    # The acceptance gives way to the goodbye, whose OK ends the program:
    # each is answered as soon as it reads right.
    for text in (ACCEPTED, GOODBYE):
        def showing_text():
            # An alert is named by the caption and its text, for readers that skip short labels.
            alert = top_level(app, pyatspi.ROLE_ALERT, TITLE + ". " + text)
            labels = [n.name for n in nodes(alert) if n.getRole() == pyatspi.ROLE_LABEL and n.name] if alert else []
            return alert if labels == [text] else None
        alert = wait_on_tree(showing_text, "the message " + text, session.app)
        check(True, "the message: " + text)
        press(next(n for n in nodes(alert) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON))
    session.expect_exit_0()


def menu_exit(session):
    app = session.start(session.scenario)
    intro = intro_window(session, app)
    [exit_item] = [n for n in nodes(intro) if n.getRole() == pyatspi.ROLE_MENU_ITEM and n.name == "Выход"]
    try:
        act(exit_item, "Press")
    except Exception as error:  # the program may end before it answers the press
        if "disconnected" not in str(error):
            raise
    session.expect_exit_0()


def close_quiz(session):
    """The window manager's close on the first quiz ends the program."""
    app = session.start(session.scenario)
    intro = intro_window(session, app)
    [lesson] = [n for n in nodes(intro) if n.getRole() == pyatspi.ROLE_LABEL and "Press" in actions(n)]
    act(lesson, "Press")
    wait_on_tree(lambda: top_level(app, pyatspi.ROLE_DIALOG, QUIZZES[0][0]), "the first quiz", session.app)
    [window] = session.until(lambda: session.x_windows(QUIZZES[0][0]), "the first quiz's X window")
    with harness.Display(session.display) as x:
        x.delete_window(window)
    session.expect_exit_0()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--qt-plugins", required=True)
    parser.add_argument("--shots", required=True)
    parser.add_argument("scenario", choices=["xwayland", "native", "asked"])
    args = parser.parse_args()
    args.program = os.path.abspath(args.program)
    plugin = os.path.join(args.qt_plugins, "platforms", "libqwayland-generic.so")
    harness.require(["weston", "Xwayland", "weston-screenshooter", "xdotool"], modules=["pyatspi"],
                    missing=[] if os.path.exists(plugin) else ["Qt's Wayland platform (qt6-wayland)"])

    # The reader test's helpers; they need pyatspi, looked for above.
    global pyatspi, wait_on_tree, nodes, find_application, top_level, press, pass_quiz, answer_message, labelled_by
    global QUIZZES, LAST_QUIZ
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "atspi"))
    import pyatspi
    from read_lesson import (wait_on_tree, nodes, find_application, top_level, press, pass_quiz, answer_message,
                             labelled_by, QUIZZES, LAST_QUIZ)

    os.makedirs(args.shots, exist_ok=True)
    endings = [whole_lesson, menu_exit] + ([close_quiz] if args.scenario == "xwayland" else [])
    with tempfile.TemporaryDirectory(prefix="weston-session-") as workdir:
        session = Session(args, workdir)
        session.scenario = args.scenario
        try:
            session.accessibility_registry()
            session.open()
            for ending in endings:
                print("--", ending.__name__, flush=True)
                ending(session)
        except Failure as failure:
            session.report(failure)
            sys.exit(1)
        finally:
            session.close()
    print("the lesson runs on weston:", args.scenario, flush=True)


if __name__ == "__main__":
    main()
