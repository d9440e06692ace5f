#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""The built program in a real X session: Xvfb, a window manager, and real X
input from xdotool; the window manager's close command by wmctrl.

    real_window.py --program PATH --forms DIR [--wm WM] [--scale F] SCENARIO

WM is one of the window managers below (openbox unless given), or none. F is
the whole QT_SCALE_FACTOR that the windows scenario runs at (1 unless given).

SCENARIO is one of:
  whole_lesson  the About box from the menu, the four quiz windows passed by
                clicking the boxes and lists of each key (each list's
                drop-down opens below its field), the code table opened and
                closed, the goodbye; the program ends with 0.
  close_quiz    a rejected answer on Form2; the window manager's close on
                Form2 while the message is up does nothing; after the message,
                the same close ends the program with 0.
  menu_keys     the intro's menu by keyboard and mouse, one program per case
                of a table: keys while a menu is down or the menu bar is in
                menu mode do not hand over, and once the menu is left (by
                Escape, Alt, F10, or the About box closed in any way) a
                character key hands over again; F10 works the menu; menu
                mode shows on "Файл" (its pixels) and goes with it.
                MENU_CASE=REGEX runs only the cases whose names match.
  windows       the whole lesson in the C locale, each window's frame
                measured as it first shows: centred to a pixel without
                moving after, the icon only on the intro and the quizzes,
                minimise offered only there, maximise and resizing nowhere
                (a maximise request refused), close everywhere, and WM_NAME
                its title. With --scale, the intro alone.
  too_large     at a scale of 3, the windows that outgrow the screen keep
                their top left on the work area; the About box is centred.
  table_escape  Escape on the code table closes it only without a window
                manager.
  late_manager  the window manager starts once the intro is up: Escape on
                the code table then does nothing, as under one from the start.
  destroyed     another X client destroys the intro, a quiz or the About
                box: each is closed by the lesson's rules.
  minimised     the window manager minimises the About box, the retry box
                and the code table at a pager's request, and the intro under
                the About box: each shows again with its owner, the modal
                one holds the input, and the lesson goes on.
  stalled_clicks  the window manager stopped for a moment while two boxes
                of Form2 are clicked: both are checked, and the quiz takes
                its answers.

CTest runs it under dbus-run-session, so that the program finds a session bus
as on a desktop. Window places come from the window definitions (the .ui
files in DIR). Every wait is on a window appearing or going, bounded by a
timeout; on a timeout the program is killed and the scenario fails. Exits 77
(skipped) when a tool is missing.
"""

import argparse
import os
import re
import signal
import sys
import tempfile
import threading
import time
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True  # no compiled copy of the harness in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import harness  # noqa: E402
from harness import FACTS, INTRO, Failure  # noqa: E402

# Qt's double-click interval (400 ms) and a margin: within it a list just
# opened by a press may take the next release for that press's own.
PAST_DOUBLE_CLICK_INTERVAL = 0.5

# The boxes each check-box window wants checked, by its definition's file; the others stay clear.
CHECKED = {q["unit"] + ".ui": [b["name"] for b in q["boxes"] if b["checked"]] for q in FACTS["checkBoxQuizzes"]}
# Form5's lists: the row of the word each wants.
WORD_ROW = {c["list"]: FACTS["comparisonQuiz"]["words"].index(c["word"]) for c in FACTS["comparisonQuiz"]["lists"]}

QUIZZES = [(q["unit"] + ".ui", q["title"]) for q in FACTS["checkBoxQuizzes"]]
COMPARISON = (FACTS["comparisonQuiz"]["unit"] + ".ui", FACTS["comparisonQuiz"]["title"])
TABLE = FACTS["codeTable"]["title"]
ABOUT = "About"
MESSAGE = FACTS["caption"]  # every message box's caption
PROGRAM = "bukvograd"  # the windows' class; also the name of a popup (menu, list)
# Rows of an answer list's drop-down, in pixels.
ITEM_HEIGHT = 13


# Each window manager as it runs on a bare X server: what starts it, and the
# Debian package it comes in.
WINDOW_MANAGERS = {
    "openbox": ["openbox"],
    # xfwm4 without its compositor: the screen is then what the X server
    # holds, not a composited copy of it.
    "xfwm4": ["xfwm4", "--compositor=off", "--sm-client-disable"],
    "mutter": ["mutter", "--x11", "--replace", "--sm-disable"],
    # A kiosk session: windows without title bars.
    "none": None,
}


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

    def box_point(self, name, i):
        """The i-th of a round of points all over a check box's rectangle:
        its square, and places far from both the square and the caption."""
        x, y, w, h = self.places[name]
        points = [(7, h // 2), (w - 2, h // 2), (w - 2, h - 2), (w // 2, 1), (1, h - 2), (w - 12, 2)]
        dx, dy = points[i % len(points)]
        return x + dx, y + dy


class Session(harness.Session):
    """An X server with a window manager, and the program running in it."""

    def __init__(self, program, workdir, wm, scale=1):
        super().__init__(program, workdir)
        self.scale = scale
        self.wm = wm
        # Called with the title, the window, and its frame when first seen
        # and once settled, the first time each title shows.
        self.on_first_sight = None
        self._seen = set()
        self._popup_seen = 0.0
        # Added to the program's environment at every start.
        self.program_env = {}

    def open(self, manager=True):
        """The X server, and the window manager unless it is to start later."""
        self.open_x(WINDOW_MANAGERS[self.wm] if manager else None, QT_QPA_PLATFORM="xcb")
        harness.map_cyrillic_keys(self.env)

    def _quiet(self, args):
        return harness.run(args, self.env)

    def start(self, **env):
        """The program, with env added to the session's environment."""
        self._seen = set()
        return super().start(**{**self.program_env, **env})

    def visible(self, title):
        # The program's own: mutter 48's frames are windows of another
        # client (mutter-x11-frames) that carry their client's title, and
        # one may be mapped before its client is.
        own = set(self.windows())
        return [w for w in harness.windows(self.env, "--name", f"^{title}$") if w in own]

    def windows(self):
        """The program's windows that are showing: captioned or popups."""
        return harness.windows(self.env, "--class", f"^{PROGRAM}$")

    def wait_window(self, title):
        """The window with this title, once it is mapped and the window
        manager has placed it."""
        window = self.until(lambda: self.visible(title), f"a window \"{title}\"")[-1]
        # A compositing window manager (mutter 48) shows a window a while
        # after it has mapped it: where the pupil first sees it is its place
        # then, not at the map.
        self.until_on_screen(window, f"\"{title}\" to show on the screen")
        first = self.x.frame(window)
        # Placing can move a window just after it is mapped: wait until it stays.
        last = [None]

        def settled():
            now = self._quiet(["xdotool", "getwindowgeometry", str(window)]).stdout
            same = now == last[0]
            last[0] = now
            return same

        self.until(settled, f"\"{title}\" to settle")
        # Input given before a window shows is lost (mutter 48).
        self.until_on_screen(window, f"\"{title}\" to show on the screen")
        if self.on_first_sight and title not in self._seen:
            self._seen.add(title)
            self.on_first_sight(title, window, first, self.x.frame(window))
        return window

    def until_on_screen(self, window, what):
        try:
            self.until(lambda: self.x.on_screen(window), what)
        except Failure as failure:
            tree = self._quiet(["xwininfo", "-root", "-children"]).stdout
            viewable = [f"{w} {rest.strip()}" for w, rest in re.findall(r"^\s+(0x[0-9a-f]+) (.*)$", tree, re.M)
                        if "IsViewable" in self._quiet(["xwininfo", "-id", w]).stdout]
            raise Failure(f"{failure}: {self.x.screen_difference(window)}; the root's viewable windows,"
                          f" bottom to top: {viewable}") from None

    def popups(self):
        """The open popups (a menu, a list's items): windows of the program
        that have no caption of their own."""
        return [w for w in self.windows()
                if self._quiet(["xdotool", "getwindowname", str(w)]).stdout.strip() == PROGRAM]

    def shown(self):
        """The captions of the program's windows that are showing, sorted."""
        names = (self._quiet(["xdotool", "getwindowname", str(w)]).stdout.strip()
                 for w in self.windows())
        return sorted(name for name in names if name and name != PROGRAM)

    def expect_shown(self, *titles):
        now = self.shown()
        if now != sorted(titles):
            raise Failure(f"showing {now}, expected {sorted(titles)}")

    def wait_popup(self, what="a popup"):
        try:
            popup = self.until(self.popups, what)[0]
        except Failure as failure:
            pointer = self._quiet(["xdotool", "getmouselocation"]).stdout.strip()
            focus = self._quiet(["xdotool", "getwindowfocus"]).stdout.strip()
            raise Failure(f"{failure}: pointer {pointer}, focus on {focus}; the program's windows"
                          f" {self.windows()}") from None
        self._popup_seen = time.monotonic()
        return popup

    def wait_popup_gone(self, popup):
        self.until(lambda: popup not in self.popups(), "the popup to close")

    def wait_active(self, window):
        """Until the window manager has given the window the focus back, and
        the screen shows it again, as a pupil sees it before clicking on it
        again: mutter 48 activates the window under a box that closed a while
        before it shows it, and a click in between does not reach it."""
        if WINDOW_MANAGERS[self.wm] is not None:
            self.until(lambda: self._quiet(["xdotool", "getactivewindow"]).stdout.strip() == str(window),
                       "the window to be active")
        self.until_on_screen(window, "the window to show on the screen again")

    def wait_gone(self, window, title):
        self.until(lambda: window not in self.visible(title), f"\"{title}\" to close")

    def size(self, window):
        fields = dict(line.split("=", 1) for line in self.xdotool("getwindowgeometry", "--shell", window).split())
        return int(fields["WIDTH"]), int(fields["HEIGHT"])

    def pick(self, popup, x, y):
        """A click on a popup's item as a hand makes it: the pointer comes
        to the item from a little way off. A list takes no click at the very
        point that opened it, just after opening; nor, within Qt's double-click
        interval of opening, a release that it may take for the opening
        click's own: a hand is never that quick, a loaded machine can be."""
        time.sleep(max(0.0, self._popup_seen + PAST_DOUBLE_CLICK_INTERVAL - time.monotonic()))
        self.xdotool("mousemove", "--window", popup, x + 12, y)
        self.click(popup, x, y)

    def key(self, window, key):
        # Without a window manager nothing activates windows: the focus is set as it would set it.
        self.xdotool("windowfocus" if self.wm == "none" else "windowactivate", "--sync", window)
        self.xdotool("key", key)

    def close_by_wm(self, window):
        """The window manager's close command, as the title bar's button gives it."""
        result = self._quiet(["wmctrl", "-i", "-c", hex(window)])
        if result.returncode != 0:
            raise Failure(f"wmctrl -c: {result.stderr.strip()}")

    def expect_exit_0(self):
        """The program ends by itself, with exit code 0, having printed
        nothing (no Qt warning, no sanitizer report), and no window is left."""
        code = harness.exit_code(self.app, "the program to end")
        if code != 0:
            raise Failure(f"exit code {code}")
        if self.output():
            raise Failure("the program printed something")
        self.expect_shown()


def client_offset(session, window, definition):
    """How far below the window's top its client area starts (the menu bar)."""
    return session.size(window)[1] - definition.client_height


def click_lesson_panel(session, intro, definition):
    """A left click in the middle of the intro's lesson panel: the hand-over."""
    x, y = definition.centre("RTFLabel1")
    session.click(intro, x, y + client_offset(session, intro, definition))


def dismiss_message(session, over):
    box = session.wait_window(MESSAGE)
    session.expect_shown(over, MESSAGE)
    session.key(box, "Return")
    session.wait_gone(box, MESSAGE)


def start_intro(session, forms):
    """The program started, and its intro once shown: the window and its definition."""
    session.start()
    definition = Definition(os.path.join(forms, "Unit1.ui"))
    return session.wait_window(INTRO), definition


def open_about(session, intro, intro_definition):
    """The About box, from the menu's first item, "О программе...", by clicks."""
    session.click(intro, 20, client_offset(session, intro, intro_definition) // 2)
    menu = session.wait_popup()
    session.pick(menu, 40, 10)
    session.wait_popup_gone(menu)
    return session.wait_window(ABOUT)


def pass_check_box_quizzes(session, forms):
    """The three check-box quizzes passed by clicks, from the first one's
    window on, up to the comparison quiz."""
    titles = [title for _, title in QUIZZES] + [COMPARISON[1]]
    for (unit, title), next_title in zip(QUIZZES, titles[1:]):
        pass_check_boxes(session, forms, unit, title, next_title)


def pass_check_boxes(session, forms, unit, title, next_title):
    definition = Definition(os.path.join(forms, unit))
    window = session.wait_window(title)
    step(f"{title}: checking {', '.join(CHECKED[unit])}, each by a click somewhere in its rectangle")
    top = client_offset(session, window, definition)
    clicked_at = session.x.frame(window)
    for i, name in enumerate(CHECKED[unit]):
        x, y = definition.box_point(name, i)
        session.click(window, x, y + top)
    x, y = definition.centre("Button1")
    session.click(window, x, y + top)
    moved = session.x.frame(window)
    dismiss_message(session, title)
    try:
        session.wait_window(next_title)
    except Failure:
        if session.shown() == [title]:
            # Whether the window moved under the clicks, which would make one miss.
            raise Failure(f"\"{title}\" did not accept its answers (its frame {clicked_at} as the clicks "
                          f"began, {moved} after them)") from None
        raise
    session.expect_shown(next_title)


def choose(session, window, definition, top, name):
    x, y = definition.centre(name)
    session.click(window, x, y + top)
    popup = session.wait_popup()
    width, height = session.size(popup)
    # Two rows of the item height, in a frame of a pixel or two.
    if not 2 * ITEM_HEIGHT <= height <= 2 * ITEM_HEIGHT + 4:
        raise Failure(f"{name}: a drop-down of two rows is {height} pixels high")
    # Below its field, not over it: the screen has room there for every list.
    field_x, field_y, _, field_height = definition.places[name]
    field_bottom = session.x.origin(window)[1] + top + field_y + field_height
    popup_x, popup_y = session.x.origin(popup)
    if abs(popup_y - field_bottom) > 1:
        raise Failure(f"{name}: the drop-down's top is at {popup_y}, the field's bottom at {field_bottom}")
    if popup_x != session.x.origin(window)[0] + field_x:
        raise Failure(f"{name}: the drop-down's left is at {popup_x}, not the field's")
    row = WORD_ROW[name]
    session.pick(popup, width // 2, height * (2 * row + 1) // 4)
    session.wait_popup_gone(popup)


def whole_lesson(session, forms):
    intro, intro_definition = start_intro(session, forms)
    session.expect_shown(INTRO)

    step("the hint, with the pointer at rest over the lesson panel, then over the status bar")
    top = client_offset(session, intro, intro_definition)
    session.xdotool("windowactivate", "--sync", intro)
    for name in ("RTFLabel1", "StatusBar1"):
        x, y = intro_definition.centre(name)
        session.xdotool("mousemove", "--window", intro, x, y + top)
        tip = session.wait_popup("the hint's tooltip")
        session.expect_shown(INTRO)
        session.xdotool("mousemove", "0", "0")
        session.wait_popup_gone(tip)

    step("the About box from the menu, closed with Enter")
    about = open_about(session, intro, intro_definition)
    session.expect_shown(INTRO, ABOUT)
    session.key(about, "Return")
    session.wait_gone(about, ABOUT)
    session.expect_shown(INTRO)

    step("a click on the lesson panel")
    click_lesson_panel(session, intro, intro_definition)
    session.wait_window(QUIZZES[0][1])
    session.expect_shown(QUIZZES[0][1])
    pass_check_box_quizzes(session, forms)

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

    step(f"two notches of the wheel over {lists[0]} and {lists[1]}, which have no focus")
    for name in lists[:2]:
        x, y = definition.centre(name)
        session.xdotool("mousemove", "--window", window, x, y + top, "click", "5", "click", "5")

    step("'>' and the two messages, each dismissed with Enter")
    x, y = definition.centre("Button1")
    session.click(window, x, y + top)
    dismiss_message(session, title)
    dismiss_message(session, title)
    session.expect_exit_0()


def close_quiz(session, forms):
    intro, intro_definition = start_intro(session, forms)
    click_lesson_panel(session, intro, intro_definition)
    unit, title = QUIZZES[0]
    definition = Definition(os.path.join(forms, unit))
    window = session.wait_window(title)

    step(f"{title}: '>' with nothing checked; the window manager's close while the message is up")
    x, y = definition.centre("Button1")
    session.click(window, x, y + client_offset(session, window, definition))
    box = session.wait_window(MESSAGE)
    session.expect_shown(title, MESSAGE)
    session.close_by_wm(window)
    # The Return must come after the close has reached the program: once the
    # window manager has answered a later request, it has passed the close on.
    harness.window_manager_round_trip(session.x, {"the program": session.app})
    session.key(box, "Return")
    session.wait_gone(box, MESSAGE)
    if session.app.poll() is not None:
        raise Failure("a close command on a window under a message box ended the program")
    session.expect_shown(title)

    step(f"{title}: the window manager's close")
    session.close_by_wm(window)
    session.expect_exit_0()


# Each case runs its steps on a fresh intro window; then the window's hint
# shows, which tells that no step handed over, and a character key must hand
# over ("hands over"); or the steps end the program ("ends").
#   ("key", K): a key, as xdotool names it, to the window that has the keyboard
#   ("menu",): a click on "Файл"        ("popup",): a drop-down menu is down
#   ("window", T): window T shows       ("close", T): its window manager's close
#   ("gone", T): window T is gone
#   ("lit",): the menu bar's first title looks other than at the start (menu mode shows)
#   ("unlit",): it looks as at the start again
#   ("status",): a click on the status bar, which does not hand over
MENU_CASES = [
    ("keys while the mouse-opened menu is down",
     [("menu",), ("key", "a"), ("key", "5"), ("key", "BackSpace"), ("key", "ctrl+b"), ("popup",), ("key", "F10")],
     "hands over"),
    ("a key in menu mode after a tap of Alt, then Escape",
     [("key", "alt"), ("lit",), ("key", "x"), ("lit",), ("key", "Escape"), ("unlit",)], "hands over"),
    ("two taps of Alt", [("key", "alt"), ("lit",), ("key", "alt"), ("unlit",)], "hands over"),
    ("a tap of Alt, then a click on the status bar", [("key", "alt"), ("lit",), ("status",), ("unlit",)],
     "hands over"),
    ("Alt+Ф, then Escape twice", [("key", "alt+Cyrillic_ef"), ("popup",), ("key", "Escape"), ("key", "Escape")],
     "hands over"),
    ("About by Alt+Ф, Enter; Escape does nothing; closed by Enter",
     [("key", "alt+Cyrillic_ef"), ("popup",), ("key", "Return"), ("window", ABOUT), ("key", "Escape"),
      ("key", "Return"), ("gone", ABOUT)], "hands over"),
    ("About by Alt+Ф, Enter; closed by Space on its focused button",
     [("key", "alt+Cyrillic_ef"), ("popup",), ("key", "Return"), ("window", ABOUT), ("key", "space"),
      ("gone", ABOUT)], "hands over"),
    ("About by Alt+Ф, Enter; closed by the window manager",
     [("key", "alt+Cyrillic_ef"), ("popup",), ("key", "Return"), ("window", ABOUT), ("close", ABOUT),
      ("gone", ABOUT)], "hands over"),
    ("About by Alt+Ф, Enter; closed by Alt+F4",
     [("key", "alt+Cyrillic_ef"), ("popup",), ("key", "Return"), ("window", ABOUT), ("key", "alt+F4"),
      ("gone", ABOUT)], "hands over"),
    ("F10 twice", [("key", "F10"), ("lit",), ("key", "F10"), ("unlit",)], "hands over"),
    ("a key in menu mode after F10, then Escape",
     [("key", "F10"), ("lit",), ("key", "x"), ("key", "Escape"), ("unlit",)], "hands over"),
    ("F10, Down opens the menu, F10 leaves it", [("key", "F10"), ("key", "Down"), ("popup",), ("key", "F10")],
     "hands over"),
    ("About by F10, Enter, Enter; closed by Enter",
     [("key", "F10"), ("key", "Return"), ("popup",), ("key", "Return"), ("window", ABOUT), ("key", "Return"),
      ("gone", ABOUT)], "hands over"),
    ("keys that make no character",
     [("key", k) for k in ("Tab", "Left", "Down", "F2", "Insert", "Delete", "Home", "End", "Next", "shift", "ctrl")],
     "hands over"),
    ("\"Выход\" by Alt+Ф, В", [("key", "alt+Cyrillic_ef"), ("popup",), ("key", "Cyrillic_ve")], "ends"),
]


def menu_keys(session, forms):
    intro_definition = Definition(os.path.join(forms, "Unit1.ui"))
    only = os.environ.get("MENU_CASE")
    for name, steps, outcome in MENU_CASES:
        if only and not re.search(only, name):
            continue
        step(name)
        menu_case(session, intro_definition, steps, outcome)


def menu_case(session, intro_definition, steps, outcome):
    session.start()
    intro = session.wait_window(INTRO)
    session.xdotool("windowactivate", "--sync", intro)
    menu_bar = (20, client_offset(session, intro, intro_definition) // 2)

    status_bar = intro_definition.places["StatusBar1"]
    status_y = client_offset(session, intro, intro_definition) + status_bar[1] + status_bar[3] // 2
    rest = [0]

    def tooltip_shows():
        # The pointer comes to rest on the status bar, and the window's
        # hint shows: the program has taken every key before, none of them
        # handed over, and the intro is the active window.
        rest[0] = 1 - rest[0]
        session.xdotool("mousemove", "--window", intro, 100 + 100 * rest[0], status_y)
        tip = session.wait_popup("the hint's tooltip")
        session.expect_shown(INTRO)
        return tip

    # Keys typed as a window is mapped can come before the program has
    # made it its active window: the case begins once the hint has shown,
    # and gone again when the pointer left the window.
    tip = tooltip_shows()
    session.xdotool("mousemove", "0", "0")
    session.wait_popup_gone(tip)
    # "Файл" and the bar's first pixels beside it, as the pupil sees them idle.
    title_area = (0, 0, 2 * menu_bar[0] + 20, 2 * menu_bar[1])
    idle = session.x.pixels(intro, *title_area)
    if not idle:
        raise Failure("no image of the menu bar")
    windows = {}
    for kind, *arg in steps:
        if kind == "key":
            session.xdotool("key", arg[0])
        elif kind == "menu":
            session.click(intro, *menu_bar)
            session.wait_popup()
        elif kind == "popup":
            session.wait_popup("the menu")
        elif kind == "window":
            windows[arg[0]] = session.wait_window(arg[0])
        elif kind == "close":
            session.close_by_wm(windows[arg[0]])
        elif kind == "gone":
            session.wait_gone(windows[arg[0]], arg[0])
        elif kind == "lit":
            session.until(lambda: session.x.pixels(intro, *title_area) != idle, "\"Файл\" to show menu mode")
        elif kind == "unlit":
            session.until(lambda: session.x.pixels(intro, *title_area) == idle, "\"Файл\" to look idle again")
        elif kind == "status":
            session.click(intro, 150, status_y)
    if outcome == "ends":
        session.expect_exit_0()
        return
    # None of the steps handed over, and a character key now does.
    tooltip_shows()
    session.xdotool("key", "x")
    quiz = session.wait_window(QUIZZES[0][1])
    session.expect_shown(QUIZZES[0][1])
    session.close_by_wm(quiz)
    session.expect_exit_0()


# Where each window's whole frame is centred, and whether it carries the
# application icon: the intro and the quizzes do (and through them the
# taskbar); the About box, the code table and the message boxes do not. The
# windows with the icon are those the window manager may minimise; none may
# be maximised, and every one closed.
PLACES = {
    INTRO: ("screen", True),
    **{title: ("screen", True) for _, title in QUIZZES},
    COMPARISON[1]: ("screen", True),
    ABOUT: ("screen", False),
    MESSAGE: ("screen", False),
    TABLE: (INTRO, False),  # over the intro's last place, the intro hidden by then
}


def icon_images(data):
    """The images of a _NET_WM_ICON: each one's size, and whether any of
    its pixels shows (ARGB with an alpha above 0)."""
    images = []
    while len(data) >= 2:
        w, h = data[0], data[1]
        pixels = data[2:2 + w * h]
        images.append(((w, h), any(p >> 24 for p in pixels)))
        data = data[2 + w * h:]
    return images


def windows(session, forms):
    """The whole lesson, each window measured the first time it shows: its
    frame as the window manager reports it is centred to within a pixel (at
    a scale f above 2, f/2) and did not move once shown; its icon is there or
    not as PLACES says. At a scale other than 1, the intro alone."""
    screen = (0, 0, *session.x.size(session.x.root))
    frames = {}
    failures = []

    def check(title, window, first, settled):
        frames[title] = settled
        over, icon = PLACES[title]
        ax, ay, aw, ah = screen if over == "screen" else frames[over]
        x, y, w, h = settled
        dx, dy = x + w / 2 - (ax + aw / 2), y + h / 2 - (ay + ah / 2)
        step(f"{title}: frame {settled}, centre {dx:+.1f}, {dy:+.1f} px from the {over}'s")
        if first != settled:
            failures.append(f"\"{title}\" showed at {first}, then moved to {settled}")
        bound = max(1, session.scale / 2)
        if abs(dx) > bound or abs(dy) > bound:
            failures.append(f"\"{title}\" is {dx:+.1f}, {dy:+.1f} px off the centre of the {over}")
        # A window without an icon of its own would get its owner's, or the
        # window manager's default: a window that shows none has a blank one.
        images = icon_images(session.x.cardinals(window, "_NET_WM_ICON"))
        # Qt scales the icon with the windows.
        side = 32 * session.scale
        if icon and not any(size == (side, side) and opaque for size, opaque in images):
            failures.append(f"\"{title}\" lacks the 32-pixel application icon")
        if not icon and (not images or any(opaque for _, opaque in images)):
            failures.append(f"\"{title}\" shows an icon: {[size for size, opaque in images if opaque]}")
        # Nor a window-menu button, where the window manager would draw one:
        # its decorations are given, without the menu, and it can be closed.
        hints = session.x.cardinals(window, "_MOTIF_WM_HINTS", "_MOTIF_WM_HINTS")
        decorations_given, menu, close = 1 << 1, 1 << 4, 1 << 5
        if not icon and (len(hints) != 5 or not hints[0] & decorations_given or hints[2] & menu
                         or not hints[1] & close):
            failures.append(f"\"{title}\" asks for a window-menu button or no close: _MOTIF_WM_HINTS {hints}")
        # A window without the icon has no taskbar entry of its own.
        if not icon and not session.x.window_ids(window, "WM_TRANSIENT_FOR"):
            failures.append(f"\"{title}\" is not transient for another window")
        # What the window manager offers on the title bar and its menu.
        allowed = set(session.x.cardinals(window, "_NET_WM_ALLOWED_ACTIONS", "ATOM"))
        for action, wanted in (("MINIMIZE", icon), ("MAXIMIZE_HORZ", False), ("MAXIMIZE_VERT", False),
                               ("RESIZE", False), ("CLOSE", True)):
            if (session.x.atom(f"_NET_WM_ACTION_{action}") in allowed) != wanted:
                failures.append(f"\"{title}\" {'lacks' if wanted else 'allows'} _NET_WM_ACTION_{action}")
        # What a maximise button would ask for (openbox 3.6 keeps the button's
        # place, drawn as disabled, beside a minimise button): refused.
        size = session.x.size(window)
        session.x.maximise(window)
        harness.window_manager_round_trip(session.x, {"the program": session.app})
        maximised = {session.x.atom(f"_NET_WM_STATE_MAXIMIZED_{d}") for d in ("HORZ", "VERT")}
        if maximised & set(session.x.cardinals(window, "_NET_WM_STATE", "ATOM")) or session.x.size(window) != size:
            failures.append(f"\"{title}\" was maximised: {session.x.size(window)}, not {size}")
        # What a window manager without _NET_WM_NAME shows, read as xprop
        # reads it in a UTF-8 locale.
        name = harness.run(["xprop", "-id", str(window), "WM_NAME"], {**session.env, "LC_ALL": "C.UTF-8"}).stdout
        if name.strip().partition(" = ")[2] != f'"{title}"':
            failures.append(f"\"{title}\" has the WM_NAME {name.strip()!r}")

    # In the C locale, whose encoding has no Cyrillic.
    session.program_env = {"LANG": "C", "LC_ALL": "C"}
    if session.scale != 1:
        session.program_env["QT_SCALE_FACTOR"] = str(session.scale)
    session.on_first_sight = check
    if session.scale == 1:
        whole_lesson(session, forms)
    else:
        # The lesson's clicks are at scale 1: scaled, only the intro is measured.
        session.start()
        intro = session.wait_window(INTRO)
        if not failures:
            session.close_by_wm(intro)
            session.expect_exit_0()
    if failures:
        raise Failure("; ".join(failures))


def work_area(session):
    area = session.x.cardinals(session.x.root, "_NET_WORKAREA")[:4]
    return tuple(area) if area else (0, 0, *session.x.size(session.x.root))


def too_large(session, forms):
    """At three device pixels to a designed one the intro and the quizzes are
    larger than the 1280 x 1024 screen: each frame's top left (title bar,
    close button, menu) is on the work area. The About box still fits, and is
    centred."""
    scale = 3
    session.start(QT_SCALE_FACTOR=str(scale))
    intro_definition = Definition(os.path.join(forms, "Unit1.ui"))
    wx, wy, ww, wh = work_area(session)

    def top_left_on_work_area(title, window):
        x, y, w, h = session.x.frame(window)
        step(f"{title}: frame {(x, y, w, h)} on the work area {(wx, wy, ww, wh)}")
        if w <= ww and h <= wh:
            raise Failure(f"\"{title}\" fits the screen at scale {scale}: the case tests nothing")
        if not (wx <= x < wx + ww and wy <= y < wy + wh):
            raise Failure(f"the top left of \"{title}\" is off the work area")

    intro = session.wait_window(INTRO)
    top_left_on_work_area(INTRO, intro)
    menu_bar = session.size(intro)[1] - intro_definition.client_height * scale
    session.click(intro, 20 * scale, menu_bar // 2)
    menu = session.wait_popup()
    session.pick(menu, 40 * scale, 10 * scale)
    session.wait_popup_gone(menu)
    about = session.wait_window(ABOUT)
    x, y, w, h = session.x.frame(about)
    dx, dy = x + w / 2 - session.x.size(session.x.root)[0] / 2, y + h / 2 - session.x.size(session.x.root)[1] / 2
    step(f"{ABOUT}: frame {(x, y, w, h)}, centre {dx:+.1f}, {dy:+.1f} px from the screen's")
    if abs(dx) > scale or abs(dy) > scale:
        raise Failure(f"\"{ABOUT}\" fits the screen but is not centred")
    session.key(about, "Return")
    session.wait_gone(about, ABOUT)
    session.wait_active(intro)

    x, y = intro_definition.centre("RTFLabel1")
    session.click(intro, x * scale, y * scale + menu_bar)
    unit, title = QUIZZES[0]
    quiz = session.wait_window(title)
    top_left_on_work_area(title, quiz)
    if WINDOW_MANAGERS[session.wm] is None:
        return
    session.close_by_wm(quiz)
    session.expect_exit_0()


def to_comparison(session, forms, started=None):
    """From the start (or from the intro started, with its definition) to
    the comparison quiz, by clicks; its window, definition and client top."""
    intro, intro_definition = started or start_intro(session, forms)
    click_lesson_panel(session, intro, intro_definition)
    pass_check_box_quizzes(session, forms)
    unit, title = COMPARISON
    definition = Definition(os.path.join(forms, unit))
    window = session.wait_window(title)
    return window, definition, client_offset(session, window, definition)


def table_escape(session, forms, started=None):
    """Escape on the code table: under a window manager it does nothing (the
    table's way out is its title bar); with none, the table has no title bar,
    and Escape closes it."""
    closes = WINDOW_MANAGERS[session.wm] is None
    window, definition, top = to_comparison(session, forms, started)
    title = COMPARISON[1]
    x, y = definition.centre("Button2")
    session.click(window, x, y + top)
    table = session.wait_window(TABLE)
    step(f"Escape on the code table: {'closes it' if closes else 'nothing'}")
    session.key(table, "Escape")
    if closes:
        session.wait_gone(table, TABLE)
        session.expect_shown(title)
        lists = sorted((n for n in definition.places if n.startswith("ComboBox")), key=lambda n: int(n[8:]))
        for name in lists:
            choose(session, window, definition, top, name)
        x, y = definition.centre("Button1")
        session.click(window, x, y + top)
        dismiss_message(session, title)
        dismiss_message(session, title)
    else:
        # The box shows the table is still up once the program has had the key.
        session.key(table, "Return")
        session.expect_shown(title, TABLE)
        session.close_by_wm(table)
        session.wait_gone(table, TABLE)
        session.expect_shown(title)
        session.close_by_wm(window)
    session.expect_exit_0()


def late_manager(session, forms):
    """A window manager that starts once the intro is up, as a session's may
    come up after its first program: the program, which found none, sees it
    run, and Escape on the code table does nothing."""
    started = start_intro(session, forms)
    step(f"{session.wm} starts")
    session.processes.append(harness.start_window_manager(WINDOW_MANAGERS[session.wm], session.env, session.x))
    table_escape(session, forms, started)


def destroyed(session, forms):
    """Another X client destroys one of the program's windows: that is the
    window being closed, with the lesson's rules for it."""
    intro_definition = Definition(os.path.join(forms, "Unit1.ui"))

    def intro():
        return session.wait_window(INTRO)

    def first_quiz():
        window = intro()
        click_lesson_panel(session, window, intro_definition)
        return session.wait_window(QUIZZES[0][1])

    def about_box():
        return open_about(session, intro(), intro_definition)

    def ends():
        session.expect_exit_0()

    def about_opens_again():
        session.wait_gone(about, ABOUT)
        session.expect_shown(INTRO)
        session.wait_active(intro())
        again = about_box()
        session.key(again, "Return")
        session.wait_gone(again, ABOUT)
        session.close_by_wm(intro())
        session.expect_exit_0()

    cases = [
        ("the intro", intro, ends),
        ("the first quiz, before its answers", first_quiz, ends),
        ("the About box", about_box, about_opens_again),
    ]
    for name, reach, then in cases:
        step(f"{name}, destroyed by another client")
        session.start()
        about = window = reach()
        session.x.destroy(window)
        then()


def minimise_by_pager(session, window, title, other, active=None):
    """The window manager's minimise of a window while a modal one is up,
    asked as a pager asks it (ICCCM's WM_CHANGE_STATE to IconicState); once it
    has handled it, the window and the other one (w, title) are shown, not
    iconic, and active (the window unless given) holds the input, whether
    the window manager refused or the program showed them again."""
    step(f"{title}: minimised by a pager's request")
    session.x.iconify(window)
    harness.window_manager_round_trip(session.x, {"the program": session.app})
    windows = [(window, title), other]
    active = active or window
    normal_state = 1

    def back():
        return (all(w in session.visible(t) and session.x.cardinals(w, "WM_STATE", "WM_STATE")[:1] == [normal_state]
                    for w, t in windows)
                and session._quiet(["xdotool", "getactivewindow"]).stdout.strip() == str(active))

    session.until(back, f"\"{title}\" and \"{other[1]}\" to be shown again, and the modal one active")
    session.expect_shown(title, other[1])


def minimised(session, forms):
    """The About box, the retry box and the code table minimised by the
    window manager at a pager's request, and the intro under the About box:
    each shows again with its owner, the modal one takes the input, and the
    lesson goes on to its end."""
    intro, intro_definition = start_intro(session, forms)
    about = open_about(session, intro, intro_definition)
    minimise_by_pager(session, about, ABOUT, (intro, INTRO))
    minimise_by_pager(session, intro, INTRO, (about, ABOUT), active=about)
    session.xdotool("key", "Return")
    session.wait_gone(about, ABOUT)
    session.expect_shown(INTRO)

    session.wait_active(intro)
    click_lesson_panel(session, intro, intro_definition)
    unit, title = QUIZZES[0]
    definition = Definition(os.path.join(forms, unit))
    quiz = session.wait_window(title)
    x, y = definition.centre("Button1")
    session.click(quiz, x, y + client_offset(session, quiz, definition))
    box = session.wait_window(MESSAGE)
    minimise_by_pager(session, box, MESSAGE, (quiz, title))
    session.xdotool("key", "Return")
    session.wait_gone(box, MESSAGE)
    session.expect_shown(title)

    pass_check_box_quizzes(session, forms)
    unit, title = COMPARISON
    definition = Definition(os.path.join(forms, unit))
    window = session.wait_window(title)
    x, y = definition.centre("Button2")
    session.click(window, x, y + client_offset(session, window, definition))
    table = session.wait_window(TABLE)
    minimise_by_pager(session, table, TABLE, (window, title))
    session.close_by_wm(table)
    session.wait_gone(table, TABLE)
    session.expect_shown(title)
    session.close_by_wm(window)
    session.expect_exit_0()


# How long the window manager stands still: longer than two clicks take,
# shorter than any wait's bound.
STALL = 0.8


def stalled_clicks(session, forms):
    """The window manager stopped (as a loaded machine can stop it) while
    two boxes are clicked: it holds each press on a client window until it
    lets it go on, so the second click must wait for the first one's
    release, or that release lands on the second box and the first box,
    pressed but released outside, stays clear. Then the quiz's answers are
    given and taken."""
    intro, intro_definition = start_intro(session, forms)
    click_lesson_panel(session, intro, intro_definition)
    unit, title = QUIZZES[0]
    definition = Definition(os.path.join(forms, unit))
    window = session.wait_window(title)
    top = client_offset(session, window, definition)
    wm = session.processes[-1]
    first, second, *others = CHECKED[unit]
    step(f"{title}: {first} and {second} clicked, the window manager stopped for {STALL} s")
    wm.send_signal(signal.SIGSTOP)
    resume = threading.Timer(STALL, wm.send_signal, [signal.SIGCONT])
    resume.start()
    try:
        for name in (first, second):
            x, y = definition.centre(name)
            session.click(window, x, y + top)
    finally:
        resume.join()
    step(f"{title}: {', '.join(others)} and '>'")
    for name in [*others, "Button1"]:
        x, y = definition.centre(name)
        session.click(window, x, y + top)
    dismiss_message(session, title)
    try:
        next_quiz = session.wait_window(QUIZZES[1][1])
    except Failure:
        raise Failure(f"\"{title}\" did not take its answers: a click in the stall missed its box") from None
    session.close_by_wm(next_quiz)
    session.expect_exit_0()


SCENARIOS = {
    "whole_lesson": whole_lesson,
    "close_quiz": close_quiz,
    "menu_keys": menu_keys,
    "windows": windows,
    "too_large": too_large,
    "table_escape": table_escape,
    "late_manager": late_manager,
    "destroyed": destroyed,
    "minimised": minimised,
    "stalled_clicks": stalled_clicks,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--forms", required=True)
    parser.add_argument("--wm", choices=sorted(WINDOW_MANAGERS), default="openbox")
    parser.add_argument("--scale", type=int, default=1, help="QT_SCALE_FACTOR of the windows scenario")
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    args = parser.parse_args()

    harness.require(["Xvfb", "xdotool", "wmctrl", "xmodmap", "xprop"] + (WINDOW_MANAGERS[args.wm] or [])[:1])

    with tempfile.TemporaryDirectory(prefix="bukvograd-e2e-") as workdir:
        session = Session(os.path.abspath(args.program), workdir, args.wm, args.scale)
        try:
            session.open(manager=args.scenario != "late_manager")
            SCENARIOS[args.scenario](session, args.forms)
        except Failure as failure:
            session.report(failure)
            return 1
        finally:
            session.close()
    print(f"PASS: {args.scenario} under {args.wm}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
