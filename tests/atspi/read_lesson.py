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

import os
import re
import sys
import tempfile

import pyatspi
from gi.repository import Atspi, GLib

sys.dont_write_bytecode = True  # no compiled copy of the harness in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import harness  # noqa: E402
from harness import FACTS, INTRO, Failure, check  # noqa: E402

# libatspi gives an application 800 ms to answer a call (15 s in its first
# 15 s), then fails the call: a loaded machine can keep the program that
# long from its bus. Its calls are bounded as every wait of the harness is,
# against a hang only.
Atspi.set_timeout(int(harness.WAIT * 1000), int(harness.WAIT * 1000))

FIRST_QUIZ = FACTS["checkBoxQuizzes"][0]["title"]
INTRO_TEXT = harness.lesson_text(FACTS["intro"]["form"])
HINT = FACTS["intro"]["hint"]
NEXT = FACTS["nextButton"]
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


def wait_on_tree(probe, what, program):
    """probe's first true answer from the accessible tree, while the
    program runs. A node that goes as probe reads it (a window closing)
    answers with an AT-SPI error (GLib.Error): that is no answer yet. Any
    other error is the test's own, and ends it."""
    return harness.wait(probe, what, {"the program": program}, ignore=GLib.Error)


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
    """The program's application on the AT-SPI desktop. The desktop may
    still list an application that has ended (the program run before),
    which answers with an error: the others are looked at all the same."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        try:
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "bukvograd" and app.get_process_id() == pid:
                return app
        except GLib.Error:
            continue
    return None


def listed():
    """What the AT-SPI desktop lists, for a failure's report: each
    application's name and process, or the error it answers with."""
    desktop = pyatspi.Registry.getDesktop(0)
    found = []
    for i in range(desktop.childCount):
        try:
            app = desktop.getChildAtIndex(i)
            found.append("nothing" if app is None else f"{app.name} (process {app.get_process_id()})")
        except GLib.Error as error:
            found.append(f"an error: {error.message}")
    return found


def find_application(pid, program):
    """The program's application on the AT-SPI desktop, once it is there."""
    try:
        return wait_on_tree(lambda: application(pid), "the program on the AT-SPI desktop", program)
    except Failure as failure:
        raise Failure(f"{failure}; the desktop lists {listed() or 'nothing'}") from None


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


def answer_message(program, app, text):
    # An alert is named by the caption and its text, for readers that skip short labels.
    alert = wait_on_tree(lambda: top_level(app, pyatspi.ROLE_ALERT, TITLE + ". " + text), "the message " + text, program)
    texts = [n.name for n in nodes(alert) if n.getRole() == pyatspi.ROLE_LABEL and n.name]
    if texts != [text]:
        raise Failure("the message reads %r, not %r" % (texts, text))
    ok = [n for n in nodes(alert) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    press(ok[0])
    wait_on_tree(lambda: top_level(app, pyatspi.ROLE_ALERT, TITLE + ". " + text) is None, "the message to go", program)


def pass_quiz(program, app, title, marks):
    quiz = wait_on_tree(lambda: top_level(app, pyatspi.ROLE_DIALOG, title), "the window " + title, program)
    boxes = {re.sub(r" {2,}\(.*\)$", "", n.name): n for n in nodes(quiz) if n.getRole() == pyatspi.ROLE_CHECK_BOX}
    for caption in marks:
        if caption not in boxes:
            raise Failure("no check box %r in %s" % (caption, title))
        press(boxes[caption])
        wait_on_tree(lambda: checked(boxes[caption]), "%r to be checked" % caption, program)
    [next_button] = [n for n in nodes(quiz) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == NEXT]
    press(next_button)
    answer_message(program, app, ACCEPTED)
    print("ok: passed", title, "through AT-SPI alone", flush=True)


def labelled_by(acc):
    for relation in acc.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return []


def x_window_of(pid, env):
    """The one mapped X window of the program."""
    found = harness.windows(env, "--pid", str(pid))
    return found[0] if len(found) == 1 else None


def read_lesson(session):
    session.open_x()
    # The registry comes up on first use, before the program looks for it.
    session.accessibility_registry()
    proc = session.start(QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    app = find_application(proc.pid, proc)

    intro = wait_on_tree(lambda: top_level(app, pyatspi.ROLE_DIALOG, INTRO), "the intro window", proc)
    heading = INTRO_TEXT.split("\n")[0]
    lesson = [n for n in nodes(intro) if heading in n.name]
    check(len(lesson) == 1, "the intro lesson is one accessible text")
    check(lesson[0].name == INTRO_TEXT, "it reads the heading, the rule and the lesson's sentences, spaces collapsed")
    check(lesson[0].description == HINT, "its description is the hint that says how to go on")

    window = session.until(lambda: x_window_of(proc.pid, session.env), "the intro's X window")
    session.xdotool("windowfocus", "--sync", window, "key", "space")

    quiz = wait_on_tree(lambda: top_level(app, pyatspi.ROLE_DIALOG, FIRST_QUIZ), "the first quiz window", proc)
    boxes = [n.name for n in nodes(quiz) if n.getRole() == pyatspi.ROLE_CHECK_BOX]
    check(boxes == CHECK_BOXES, "the check boxes are read by their captions: " + " ".join(boxes))
    buttons = [n for n in nodes(quiz) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    check([b.name for b in buttons] == [NEXT], f"the next button \">\" is read as \"{NEXT}\"")

    # Pressed as a screen reader's user would, with nothing marked.
    press(buttons[0])
    alert = wait_on_tree(lambda: top_level(app, pyatspi.ROLE_ALERT, TITLE + ". " + RETRY), "the retry message", proc)
    check(any(n.getRole() == pyatspi.ROLE_LABEL and n.name == RETRY for n in nodes(alert)),
          "the message is an alert with its text in it")
    check(alert.description == "", "and without a description, which would be spoken after the text again")
    ok = [n for n in nodes(alert) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    check([n.name for n in ok] == ["OK"], "the alert has its one OK button")
    press(ok[0])
    wait_on_tree(lambda: top_level(app, pyatspi.ROLE_ALERT, TITLE + ". " + RETRY) is None, "the message to go", proc)
    # A reader asks about a window as it closes: it is told the window
    # is gone, and the program says nothing of it (checked at the end).
    try:
        alert.clear_cache()
        alert.getRole()
        told = "an answer"
    except GLib.Error:
        told = "an error"
    check(told == "an error", "a question about the message once it went gets an error")

    for title, marks in QUIZZES:
        pass_quiz(proc, app, title, marks)

    last = wait_on_tree(lambda: top_level(app, pyatspi.ROLE_DIALOG, LAST_QUIZ), "the comparison quiz", proc)
    lists = [n for n in nodes(last) if n.getRole() == pyatspi.ROLE_COMBO_BOX]
    check(sorted(labelled_by(n)[0] for n in lists if labelled_by(n)) == sorted(COMPARISONS),
          "each of the ten lists is labelled by its comparison")
    check(all(n.name == labelled_by(n)[0] for n in lists), "and, nothing chosen yet, named by it")

    window = session.until(lambda: x_window_of(proc.pid, session.env), "the comparison quiz's X window")
    session.x.delete_window(window)
    code = harness.exit_code(proc, "the program to end when its window was closed")
    check(code == 0, "closing the last quiz window ends the program with exit code 0")
    printed = session.output()
    check(not printed, "and printed nothing" + (": " + printed if printed else ""))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: read_lesson.py PROGRAM")
    with tempfile.TemporaryDirectory(prefix="read-lesson-") as workdir:
        session = harness.Session(os.path.abspath(sys.argv[1]), workdir)
        try:
            read_lesson(session)
        except Failure as failure:
            session.report(failure)
            sys.exit(1)
        finally:
            session.close()
    print("the lesson reads over AT-SPI", flush=True)


if __name__ == "__main__":
    main()
