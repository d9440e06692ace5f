#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""The lesson as the Orca screen reader speaks it, walked by keys alone.

    orca_speech.py PROGRAM

Run inside a D-Bus session of its own (dbus-run-session); starts its own X
server and the openbox window manager, then Orca with a debug file, then the
program. Every key is sent by xdotool, and the next one only after Orca has
spoken what that key brought: the script moves through each window by Tab,
hears which control has the focus, and marks the right answers, as a blind
pupil does. It checks Orca's SPEECH OUTPUT lines: each window that opens is
spoken as its title, then its lesson text, then the focused control; each
message (retry, acceptance, goodbye) is spoken once. The program must end
with exit code 0 after the goodbye. Orca needs no working speech server: it
writes what it would say to the debug file all the same.

Exits 77 (skipped) when Orca, openbox, xdotool, xset, Xvfb, pgrep or
pyatspi is missing, never otherwise."""

import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no compiled copy of the harness in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import harness  # noqa: E402
from harness import FACTS, Failure, check  # noqa: E402

TITLE = FACTS["caption"]
RETRY, ACCEPTED, GOODBYE = (FACTS["messages"][m] for m in ("retry", "accepted", "goodbye"))

# Each window that Orca reads on opening: its title and its lesson text.
INTRO = (harness.INTRO, harness.lesson_text(FACTS["intro"]["form"]))
LESSONS = {q["form"]: harness.lesson_text(q["form"]) for q in FACTS["checkBoxQuizzes"]}
# Each check-box quiz, with the captions to mark; a caption's result in
# brackets, set off by a run of spaces, is left out.
QUIZZES = [((q["title"], LESSONS[q["form"]]),
            [re.sub(r" {2,}\(.*\)$", "", b["caption"]) for b in q["boxes"] if b["checked"]])
           for q in FACTS["checkBoxQuizzes"]]
COMPARISON = (FACTS["comparisonQuiz"]["title"], harness.lesson_text(FACTS["comparisonQuiz"]["form"]))
ANSWERS = {c["caption"]: c["word"] for c in FACTS["comparisonQuiz"]["lists"]}
FIRST, SECOND = FACTS["comparisonQuiz"]["words"]
NO_ANSWER = FACTS["noAnswer"]
# The table's heading repeats its title, and Orca leaves it out.
TABLE = (FACTS["codeTable"]["title"], harness.lesson_text(FACTS["codeTable"]["form"], "RTFLabel2"))

# Orca as installed, with its debug file written line by line: Orca opens it
# with Python's default block buffering, and an utterance could wait in the
# buffer for the next event. Orca refuses to start while any other process
# of this user is named orca, which on a machine that runs several suites
# at once is another test's Orca: here it looks only in its own session
# (the harness starts it in one of its own), where a second Orca would be
# this test's.
ORCA_OF_ITS_OWN = """
import builtins, runpy, subprocess, sys
debug_file = next(a.split("=", 1)[1] for a in sys.argv if a.startswith("--debug-file="))
plain_open = builtins.open
def open(file, mode="r", buffering=-1, *args, **kwargs):
    if file == debug_file and "w" in mode:
        buffering = 1
    return plain_open(file, mode, buffering, *args, **kwargs)
builtins.open = open
class Popen(subprocess.Popen):
    def __init__(self, args, *rest, **kwargs):
        if isinstance(args, str) and args.startswith("pgrep ") and args.endswith(" -x orca"):
            args += " -s 0"
        super().__init__(args, *rest, **kwargs)
subprocess.Popen = Popen
sys.argv = sys.argv[1:]
runpy.run_path(sys.argv[0], run_name="__main__")
"""


# What Orca logs while it handles a key, the key's echo among it, from the
# line that opens that handling to the one that closes it (or to the end of
# a file still being written).
KEY_HANDLING = re.compile(r"^vvvvv PROCESS ATSPI_KEY_.*?(?:^\^\^\^\^\^ PROCESS ATSPI_KEY_[^\n]*$|\Z)", re.M | re.S)
# Orca 43's role name of a button; Orca 48 says "button".
BUTTON = re.compile(r"(?<= )(?<!push )button(?=\.)")


def utterances(text):
    """Orca's SPEECH OUTPUT lines in a debug file, each as one string,
    without the echo of the keys pressed. Orca 43 writes the voice's
    settings straight after the closing quote, Orca 48 after a space. An
    utterance that runs over several lines has its continuation indented.
    A word in capitals is logged with the voice it is raised in. A button
    is named as Orca 43 names it."""
    found = re.findall(r"^[\d:.]+ - SPEECH OUTPUT: '(.*?)' ?(?:voice=\w+ ?)?\[?\{", KEY_HANDLING.sub("", text),
                       re.M | re.S)
    return [BUTTON.sub("push button", re.sub(r"\n {18}", "\n", u)) for u in found]


class Session(harness.Session):
    """An X server with openbox, Orca, and the program, in a UTF-8 locale."""

    def __init__(self, program, workdir):
        super().__init__(program, workdir)
        self.log = os.path.join(workdir, "orca.log")
        self.heard = 0  # utterances already looked at
        self.pressed_at = 0  # the log's length when the last key went down
        self.orca = None
        self.orca_major = orca_version()

    def open(self):
        self.open_x(["openbox"], drop=("LC_", "LANG"), LANG="C.UTF-8")
        # A key is held until Orca has taken it, and must not repeat meanwhile.
        check(harness.run(["xset", "r", "off"], self.env).returncode == 0, "the keys do not repeat")
        # Before Orca registers its listeners, which it gives only a few seconds.
        self.accessibility_registry()
        # Its output goes to this script's.
        self.orca = self.spawn([sys.executable, "-c", ORCA_OF_ITS_OWN, shutil.which("orca"),
                                "--debug-file=" + self.log], stdout=None, stderr=None)
        self.hear(lambda u: u == "Screen reader on.", "Orca to start")

    def watch(self):
        return {"Orca": self.orca, **super().watch()}

    def read_log(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def spoken(self):
        return utterances(self.read_log())

    def hear(self, wanted, what):
        """Waits for an utterance that wanted() accepts; returns it and every
        utterance since the last one heard, and marks them heard."""
        def probe():
            said = self.spoken()
            for i in range(self.heard, len(said)):
                if wanted(said[i]):
                    return said[self.heard:i + 1]
            return None

        said = self.until(probe, "Orca to say " + what)
        self.heard += len(said)
        return said

    def start(self):
        # A desktop turns accessibility on by its setting; here this does.
        return super().start(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")

    def key(self, key, held=True):
        """Presses the key, or the keys joined by "+", as a person does: holds
        them down until Orca has taken each press, then lets them go. A key
        let go at once would reach Orca, which reads the keyboard apart from
        the program, after the program had already answered it. A key of the
        window manager's (held=False) is pressed and let go at once: Orca 43
        hears only what reaches the program."""
        self.pressed_at = len(self.read_log())
        if not held:
            self.xdotool("key", key)
            return

        def presses():
            return self.read_log().count("^^^^^ PROCESS ATSPI_KEY_PRESSED_EVENT: ")

        taken = presses() + len(key.split("+"))
        self.xdotool("keydown", key)
        self.until(lambda: presses() >= taken, "Orca to take the press of " + key)
        self.xdotool("keyup", key)


def orca_version():
    out = subprocess.run(["orca", "--version"], capture_output=True, text=True).stdout
    found = re.search(r"(\d+)\.", out)
    return int(found.group(1)) if found else 0


def focus_after_key(session, focused, what):
    """Orca speaks the control that has the focus once a key has handed over
    to another window."""
    said = session.hear(lambda u: u == focused if what == "the window again" else True, what)
    check(said[-1 if what == "the window again" else 0] == focused, what + ": " + said[0])


def focus_after_window_manager_key(session, button):
    """The window manager acts on the key itself, as it goes down: Orca 43
    hears it through the program, before the program has acted, and speaks
    the focused control; Orca 48 reads the keyboard apart from the program,
    often after the window has changed, and then moves its point of focus
    to that control without a word. Its point of focus must reach the
    control, and what it says of it is checked."""
    focused = button + " push button."
    if session.orca_major < 48:
        return focus_after_key(session, focused, "then the focused control")
    moved = re.compile(r"FOCUS MANAGER: Changing locus of focus from .*? to \[button: '%s'\]\. Notify: (True|False)"
                       % re.escape(button))
    found = session.until(lambda: moved.search(session.read_log(), session.pressed_at),
                          "Orca's point of focus to move to " + button)
    if found.group(1) == "True":
        focus_after_key(session, focused, "then the focused control")
    else:
        print("Orca %d moved to %s without a word" % (session.orca_major, focused), flush=True)


def window_opens(session, window, focused=None):
    """Orca speaks the window's title, its lesson text, then the control
    that has the focus."""
    title, lesson = window
    said = session.hear(lambda u: u.startswith(title + " dialog"), "the window " + title)
    speech = said[-1]
    check(speech.startswith(title + " dialog " + lesson),
          "\"%s\" is spoken as its title, then its lesson text" % title)
    if focused:
        focus_after_key(session, focused, "then the focused control")


def message(session, text):
    """Orca speaks the message once, as an alert with the caption, its OK
    button, and the message goes by Return."""
    said = session.hear(lambda u: u == "OK push button.", "the message " + text)
    check(any(u.startswith("alert " + TITLE + ". ") for u in said),
          "the message is announced as an alert: " + " / ".join(said))
    check(sum(u.count(text) for u in said) == 1, "\"%s\" is spoken once" % text)
    session.key("Return")


def tab_to(session, wanted, what):
    """Tab until Orca names the control wanted() accepts; returns what it
    said: the control, and for a list its answer, spoken after it."""
    for _ in range(40):
        session.key("Tab")
        said = session.hear(lambda u: True, "the next control")[-1]
        said = list_and_answer(session, said) if " combo box" in said else [said]
        if wanted(said[0]):
            return said
    raise Failure("no %s in the window's tab order" % what)


def list_and_answer(session, said):
    """A list as Orca names it, then its answer: Orca 43 speaks the answer
    after the list, Orca 48 in the same utterance."""
    name, combo_box, answer = said.partition(" combo box")
    if answer.strip(" ."):
        return [name + combo_box, answer.strip()]
    return [said] + session.hear(lambda u: True, "the list's answer")


def mark_boxes(session, marks):
    """Marks the boxes by their captions: Tab to each, Space on it."""
    left = set(marks)
    while left:
        said = tab_to(session, lambda u: " check box " in u, "check box")[0]
        caption = re.sub(r" {2,}\(.*\)$", "", said.split(" check box ")[0])
        if caption in left and said.endswith("not checked."):
            session.key("space")
            session.hear(lambda u: u.startswith("checked"), "the box checked")
            left.discard(caption)


def choose_answers(session):
    """Sets each list by its comparison, hearing each answer. Tab to a list
    speaks that it has no answer yet. Every other list is set while closed:
    Down takes the first answer, Down again the second. The rest are set in
    the open list: Alt+Down opens it on its first answer, Down moves to the
    second, Up back to the first, Return takes the one Orca named last, and
    the list, closed, speaks it."""
    left = dict(ANSWERS)
    closed = True
    while left:
        said = tab_to(session, lambda u: " combo box" in u, "list")
        comparison = said[0].split(" combo box")[0]
        if comparison not in left:
            continue
        check(said[1:] == [NO_ANSWER + "."], "\"%s\" is spoken as having no answer: %s" % (comparison, said))
        answer = left.pop(comparison)
        if closed:
            session.key("Down")
            session.hear(lambda u: u == FIRST, FIRST + " on the closed list")
            if answer == SECOND:
                session.key("Down")
                session.hear(lambda u: u == SECOND, SECOND + " on the closed list")
        else:
            session.key("alt+Down")
            # Orca 48 leaves out the closing full stop here.
            session.hear(lambda u: u.rstrip(".") == "List with 2 items", "the list open")
            session.key("Down")
            session.hear(lambda u: u.rstrip(".") == SECOND, SECOND)
            if answer == FIRST:
                session.key("Up")
                session.hear(lambda u: u.rstrip(".") == FIRST, FIRST)
            session.key("Return")
            closed = session.hear(lambda u: u.startswith(comparison + " combo box"), "the list closed")[-1]
            said = list_and_answer(session, closed)[1:]
            check(said == [answer + "."], "the closed list speaks its answer once: %s" % said)
        closed = not closed


def walk_lesson(session):
    session.start()
    window_opens(session, INTRO)
    session.key("space")
    first_quiz = QUIZZES[0][0]
    window_opens(session, first_quiz, "Дальше push button.")

    # Nothing marked: told to think again, and back to the same window.
    session.key("Return")
    message(session, RETRY)
    focus_after_key(session, "Дальше push button.", "the window again")

    for i, (window, marks) in enumerate(QUIZZES):
        if i:
            window_opens(session, window, "Дальше push button.")
        mark_boxes(session, marks)
        tab_to(session, lambda u: u == "Дальше push button.", "next button")
        session.key("Return")
        message(session, ACCEPTED)

    window_opens(session, COMPARISON, "Дальше push button.")
    tab_to(session, lambda u: u == "Коды push button.", "code table button")
    session.key("space")
    window_opens(session, TABLE)
    session.key("alt+F4", held=False)
    window_opens(session, COMPARISON)
    focus_after_window_manager_key(session, "Коды")
    choose_answers(session)
    tab_to(session, lambda u: u == "Дальше push button.", "next button")
    session.key("Return")
    message(session, ACCEPTED)
    message(session, GOODBYE)
    code = harness.exit_code(session.app, "the program to end after the goodbye")
    check(code == 0, "the program ends with exit code 0")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: orca_speech.py PROGRAM")
    harness.require(["orca", "openbox", "xdotool", "xset", "Xvfb", "pgrep"], modules=["pyatspi"])
    with tempfile.TemporaryDirectory(prefix="orca-speech-") as workdir:
        session = Session(os.path.abspath(sys.argv[1]), workdir)
        try:
            session.open()
            walk_lesson(session)
        except Failure as failure:
            print("FAIL:", failure, flush=True)
            print("Orca said:", *session.spoken()[-20:], sep="\n  ", flush=True)
            print("The program printed:", harness.program_output(workdir) or "nothing", flush=True)
            sys.exit(1)
        finally:
            session.close()
    print("Orca reads the lesson", flush=True)


if __name__ == "__main__":
    main()
