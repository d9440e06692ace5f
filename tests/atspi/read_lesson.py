#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the running lesson over AT-SPI, as a screen reader does.

Run inside a D-Bus session of its own (dbus-run-session); starts its own X
server. Starts the program given on the command line, finds it on the AT-SPI
desktop, reads the intro window's lesson, moves on to the first quiz window
with the space bar, reads its check boxes and next button, presses that
button and reads the message that comes up; then passes the three check-box
quizzes through AT-SPI actions alone, as a pupil with a screen reader would,
reads the comparison quiz's lists by their labels, and closes that window
as a window manager would. Every wait has a deadline; the program is killed
if it is still running at the end."""

import ctypes
import json
import os
import re
import signal
import subprocess
import sys
import time

import pyatspi

DEADLINE = 30  # seconds for any one thing to appear

INTRO = "Символьные переменные"
# The lesson's facts, shared with the C++ tests.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "lesson.json"),
          encoding="utf-8") as facts_file:
    FACTS = json.load(facts_file)
FIRST_QUIZ = FACTS["checkBoxQuizzes"][0]["title"]
HINT = "Для продолжения щелкните кнопкой мыши или нажмите любую клавишу"
CHECK_BOXES = [b["caption"] for b in FACTS["checkBoxQuizzes"][0]["boxes"]]
RETRY = FACTS["messages"]["retry"]
ACCEPTED = FACTS["messages"]["accepted"]
TITLE = FACTS["caption"]
# Each check-box quiz with the captions to mark; a caption's result in
# brackets, set off by a run of spaces, is left out.
QUIZZES = [(q["title"], [re.sub(r" {2,}\(.*\)$", "", b["caption"]) for b in q["boxes"] if b["checked"]])
           for q in FACTS["checkBoxQuizzes"]]
LAST_QUIZ = FACTS["comparisonQuiz"]["title"]
COMPARISONS = [c["caption"] for c in FACTS["comparisonQuiz"]["lists"]]


class Failure(Exception):
    pass


def wait_for(what, probe, timeout=DEADLINE):
    """Polls probe until it gives something true, or fails after timeout."""
    end = time.monotonic() + timeout
    while True:
        try:
            found = probe()
        except Exception:  # the tree changes under our feet while windows come and go
            found = None
        if found:
            return found
        if time.monotonic() > end:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.1)


def die_with_us():
    """Run in a child before it starts: should this script be killed (a test
    runner's timeout), the child goes with it."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def start_x_server():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                              pass_fds=[write_end], stderr=subprocess.DEVNULL, preexec_fn=die_with_us)
    os.close(write_end)
    number = b""
    end = time.monotonic() + DEADLINE
    while not number.endswith(b"\n"):
        if time.monotonic() > end or server.poll() is not None:
            raise Failure("the X server did not start")
        chunk = os.read(read_end, 16)
        if not chunk:
            raise Failure("the X server did not say its display")
        number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


def nodes(acc, depth=0):
    """The accessible tree under acc, depth first."""
    if acc is None or depth > 40:
        return
    yield acc
    for i in range(acc.childCount):
        yield from nodes(acc.getChildAtIndex(i), depth + 1)


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "bukvograd" and app.get_process_id() == pid:
            return app
    return None


def top_level(app, role, name):
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is not None and window.getRole() == role and window.name == name and showing(window):
            return window
    return None


def checked(acc):
    return acc.getState().contains(pyatspi.STATE_CHECKED)


def press(acc):
    """The button's first action, as a screen reader's user gives it."""
    acc.queryAction().doAction(0)


def answer_message(app, text):
    alert = wait_for("the message " + text, lambda: top_level(app, pyatspi.ROLE_ALERT, TITLE))
    texts = [n.name for n in nodes(alert) if n.getRole() == pyatspi.ROLE_LABEL and n.name]
    if texts != [text]:
        raise Failure("the message reads %r, not %r" % (texts, text))
    ok = [n for n in nodes(alert) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    press(ok[0])
    wait_for("the message to go", lambda: top_level(app, pyatspi.ROLE_ALERT, TITLE) is None)


def pass_quiz(app, title, marks):
    quiz = wait_for("the window " + title, lambda: top_level(app, pyatspi.ROLE_DIALOG, title))
    boxes = {re.sub(r" {2,}\(.*\)$", "", n.name): n for n in nodes(quiz) if n.getRole() == pyatspi.ROLE_CHECK_BOX}
    for caption in marks:
        if caption not in boxes:
            raise Failure("no check box %r in %s" % (caption, title))
        press(boxes[caption])
        wait_for("%r to be checked" % caption, lambda: checked(boxes[caption]))
    [next_button] = [n for n in nodes(quiz) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Дальше"]
    press(next_button)
    answer_message(app, ACCEPTED)
    print("ok: passed", title, "through AT-SPI alone", flush=True)


def labelled_by(acc):
    for relation in acc.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return []


def x_window_of(pid, display):
    """The one mapped X window of the program."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=dict(os.environ, DISPLAY=display),
                         capture_output=True, text=True).stdout.split()
    return int(out[0]) if len(out) == 1 else None


def close_window(display, window):
    """What a window manager sends for the title bar's close button."""
    x = ctypes.cdll.LoadLibrary("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    dpy = x.XOpenDisplay(display.encode())
    if not dpy:
        raise Failure("cannot open the display")
    event = Event()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = x.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    x.XSendEvent(dpy, window, 0, 0, ctypes.byref(event))
    x.XFlush(dpy)
    x.XCloseDisplay(dpy)


def check(condition, message):
    if not condition:
        raise Failure(message)
    print("ok:", message, flush=True)


def kill_all(processes):
    """Ends what is still running of a session's processes, in the order given."""
    for process in processes:
        if process is not None and process.poll() is None:
            process.kill()
            process.wait()


def read_lesson(program, display):
    # The registry comes up on first use, before the program looks for it.
    pyatspi.Registry.getDesktop(0)
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    proc = subprocess.Popen([program], env=env, preexec_fn=die_with_us)
    try:
        app = wait_for("the program on the AT-SPI desktop", lambda: application(proc.pid))

        intro = wait_for("the intro window", lambda: top_level(app, pyatspi.ROLE_DIALOG, INTRO))
        lesson = [n for n in nodes(intro) if "СИМВОЛЬНЫЕ ПЕРЕМЕННЫЕ" in n.name]
        check(len(lesson) == 1, "the intro lesson is one accessible text")
        text = lesson[0].name
        check(text.startswith("СИМВОЛЬНЫЕ ПЕРЕМЕННЫЕ\n" + "$" * 77 + "\n"), "it starts with the heading and the rule")
        check("В BASICе для обработки текстовой информации используется специальный тип переменных." in text,
              "it reads the lesson's sentences, spaces collapsed")
        check(lesson[0].description == HINT, "its description is the hint that says how to go on")

        window = wait_for("the intro's X window", lambda: x_window_of(proc.pid, display))
        xdo = dict(os.environ, DISPLAY=display)
        subprocess.run(["xdotool", "windowfocus", "--sync", str(window), "key", "space"], env=xdo, check=True,
                       timeout=DEADLINE)

        quiz = wait_for("the first quiz window", lambda: top_level(app, pyatspi.ROLE_DIALOG, FIRST_QUIZ))
        boxes = [n.name for n in nodes(quiz) if n.getRole() == pyatspi.ROLE_CHECK_BOX]
        check(boxes == CHECK_BOXES, "the check boxes are read by their captions: " + " ".join(boxes))
        buttons = [n for n in nodes(quiz) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
        check([b.name for b in buttons] == ["Дальше"], "the next button \">\" is read as \"Дальше\"")

        # Pressed as a screen reader's user would, with nothing marked.
        press(buttons[0])
        alert = wait_for("the retry message", lambda: top_level(app, pyatspi.ROLE_ALERT, TITLE))
        check(any(n.getRole() == pyatspi.ROLE_LABEL and n.name == RETRY for n in nodes(alert)),
              "the message is an alert with its text in it")
        check(alert.description == "", "and without a description, which would be spoken after the text again")
        ok = [n for n in nodes(alert) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
        check([n.name for n in ok] == ["OK"], "the alert has its one OK button")
        press(ok[0])
        wait_for("the message to go", lambda: top_level(app, pyatspi.ROLE_ALERT, TITLE) is None)

        for title, marks in QUIZZES:
            pass_quiz(app, title, marks)

        last = wait_for("the comparison quiz", lambda: top_level(app, pyatspi.ROLE_DIALOG, LAST_QUIZ))
        lists = [n for n in nodes(last) if n.getRole() == pyatspi.ROLE_COMBO_BOX]
        check(sorted(labelled_by(n)[0] for n in lists if labelled_by(n)) == sorted(COMPARISONS),
              "each of the ten lists is labelled by its comparison")
        check(all(n.name == labelled_by(n)[0] for n in lists), "and, nothing chosen yet, named by it")

        window = wait_for("the comparison quiz's X window", lambda: x_window_of(proc.pid, display))
        close_window(display, window)
        try:
            code = proc.wait(timeout=DEADLINE)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end when its window was closed")
        check(code == 0, "closing the last quiz window ends the program with exit code 0")
    finally:
        kill_all([proc])


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: read_lesson.py PROGRAM")
    server, display = start_x_server()
    try:
        read_lesson(os.path.abspath(sys.argv[1]), display)
    except Failure as failure:
        print("FAIL:", failure, flush=True)
        sys.exit(1)
    finally:
        server.terminate()
        server.wait()
    print("the lesson reads over AT-SPI", flush=True)


if __name__ == "__main__":
    main()
