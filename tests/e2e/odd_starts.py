#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""The built program where a desktop is missing or broken, and ended by a real
signal.

    odd_starts.py --program PATH SCENARIO

SCENARIO is one of:
  no_display   no X server or Wayland compositor to be reached, or no such
               platform: the program says so in one line, then what Qt said
               of it, and ends with 1, without an abort.
  silent_bus   the session bus is a dbus-daemon that has been stopped (on a
               socket path, and on an abstract socket): the intro window
               still comes up, and SIGTERM then ends the program with 0.
  signal       the intro window is up on an X server, once with a session
               bus of its own (as a desktop runs it) and once with none;
               SIGTERM ends the program with 0 and its window goes.

Every wait is on a window or a process, bounded by a timeout that only
guards against a hang. Exits 77 (skipped) when a tool is missing.
"""

import argparse
import os
import signal
import sys
import tempfile

sys.dont_write_bytecode = True  # no compiled copy of the harness in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import harness  # noqa: E402
from harness import INTRO, Failure  # noqa: E402

NO_DISPLAY = "Буквоград: не найден дисплей, окна урока показать негде (no display found)"
SILENT_BUS = "Буквоград: шина сеанса D-Bus не отвечает, урок идёт без неё (the session bus does not answer)"


def environment(workdir, **settings):
    """The session's environment, without the caller's session bus either."""
    return harness.environment(workdir, drop=("DBUS_SESSION",), **settings)


def intro_shown(env):
    return bool(harness.windows(env, "--name", f"^{INTRO}$"))


def no_display(program, workdir):
    env = environment(workdir)
    display = ":" + str(900 + os.getpid() % 90)
    # Each with what Qt says of it: its reason, and that it gives up.
    gives_up = "no Qt platform plugin could be initialized"
    cases = [
        ("nothing set", {}, ["qt.qpa.xcb: could not connect to display", gives_up]),
        ("DISPLAY of no X server", {"DISPLAY": display},
         [f"qt.qpa.xcb: could not connect to display {display}", gives_up]),
        ("WAYLAND_DISPLAY of no compositor", {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "no-such-wayland"},
         ["Failed to create wl_display", gives_up]),
        ("a platform Qt does not have", {"QT_QPA_PLATFORM": "doesnotexist"},
         ['Could not find the Qt platform plugin "doesnotexist"', gives_up]),
    ]
    for name, extra, reasons in cases:
        print(f"-- {name}", flush=True)
        result = harness.run([program], {**env, **extra}, cwd=workdir)
        output = result.stderr + result.stdout
        if result.returncode != 1:
            raise Failure(f"{name}: exit code {result.returncode}, expected 1; printed {output!r}")
        summary, _, rest = output.partition("\n")
        if summary != NO_DISPLAY:
            raise Failure(f"{name}: printed {output!r}, expected {NO_DISPLAY!r} first")
        missing = [reason for reason in reasons if reason not in rest]
        if missing:
            raise Failure(f"{name}: Qt's {missing!r} not after the summary in {output!r}")


def signal_ends(program, workdir, bus_address, expected_output):
    """The program on an X server of its own, with that session bus (None:
    none at all), is up with its intro window; SIGTERM ends it with 0 and
    its window goes; it printed exactly expected_output."""
    server, display = harness.start_x_server()
    app = None
    try:
        env = environment(workdir, DISPLAY=display)
        if bus_address is not None:
            env.update(DBUS_SESSION_BUS_ADDRESS=bus_address)
        app = harness.start_program(program, env, workdir)
        harness.wait(lambda: intro_shown(env), "the intro window", {"the program": app})
        app.send_signal(signal.SIGTERM)
        code = harness.exit_code(app, "the program to end after SIGTERM")
        output = harness.program_output(workdir)
        if code != 0:
            raise Failure(f"exit code {code} after SIGTERM; the program printed:\n{output}")
        if intro_shown(env):
            raise Failure("the intro window is still showing")
        if output != expected_output:
            raise Failure(f"the program printed {output!r}, expected {expected_output!r}")
    finally:
        harness.kill_all([app, server])


def silent_bus(program, workdir):
    for name, address in [("socket path", f"unix:path={workdir}/bus"),
                          ("abstract socket", f"unix:abstract={workdir}/abstract-bus")]:
        print(f"-- {name}", flush=True)
        daemon, bus_address = harness.session_bus(address)
        daemon.send_signal(signal.SIGSTOP)
        try:
            signal_ends(program, workdir, bus_address, SILENT_BUS)
        finally:
            harness.kill_all([daemon])


def real_signal(program, workdir):
    print("-- with a session bus of its own", flush=True)
    daemon, bus_address = harness.session_bus(f"unix:path={workdir}/bus")
    try:
        signal_ends(program, workdir, bus_address, "")
    finally:
        harness.kill_all([daemon])
    # Without one, libdbus tries to start one for the X display (dbus-launch,
    # where dbus-x11 is installed), and the program goes on without it.
    print("-- without a session bus", flush=True)
    signal_ends(program, workdir, None, "")


SCENARIOS = {"no_display": no_display, "silent_bus": silent_bus, "signal": real_signal}
TOOLS = {"no_display": [], "silent_bus": ["Xvfb", "xdotool", "dbus-daemon"], "signal": ["Xvfb", "xdotool", "dbus-daemon"]}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    args = parser.parse_args()
    harness.require(TOOLS[args.scenario])
    with tempfile.TemporaryDirectory() as workdir:
        try:
            SCENARIOS[args.scenario](os.path.abspath(args.program), workdir)
        except Failure as e:
            print(f"FAIL: {e}")
            return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
