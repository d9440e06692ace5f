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
  silent_accessibility
               accessibility is on, and one of the accessibility bus's
               launcher, the bus and its registry has been stopped: the
               intro window comes up, and the first key brings the first
               quiz, both sooner than a D-Bus timeout; the program says
               which does not answer, and SIGTERM ends it with 0. With
               none stopped, the program says nothing and joins the
               registry.

Every wait is on a window or a process, bounded by a timeout that only
guards against a hang. Exits 77 (skipped) when a tool is missing.
"""

import argparse
import itertools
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
# What the program says when a daemon of the accessibility bus does not answer.
SILENT_ACCESSIBILITY = {
    "launcher": "Буквоград: служба специальных возможностей не отвечает, урок идёт без чтения с экрана "
                "(the accessibility bus launcher does not answer)",
    "bus": "Буквоград: шина специальных возможностей не отвечает, урок идёт без чтения с экрана "
           "(the accessibility bus does not answer)",
    "registry": "Буквоград: реестр специальных возможностей не отвечает, урок идёт без чтения с экрана "
                "(the accessibility registry does not answer)",
}
LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
FIRST_QUIZ = harness.FACTS["checkBoxQuizzes"][0]["title"]
# Below the 25 s that libdbus waits for a reply, which Qt's bridge would
# wait out at least once on a stopped daemon; far above a loaded start.
BEFORE_DBUS_TIMEOUT = 20.0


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


def dbus_send(env, bus, destination, path, method, *args):
    """dbus-send's literal reply to a call on the bus at address bus, or
    None when the call failed."""
    result = harness.run(["dbus-send", f"--bus={bus}", "--print-reply=literal", f"--dest={destination}",
                          path, method, *args], env)
    return result.stdout.strip() if result.returncode == 0 else None


def accessibility_daemons(env, options):
    """at-spi-bus-launcher on env's session bus, given options, once it,
    its bus and its registry answer: the launcher's process, the bus's
    address, and the three daemons' process ids by name."""
    session = env["DBUS_SESSION_BUS_ADDRESS"]
    launcher = harness.spawn([LAUNCHER, "--launch-immediately", *options], env=env)
    # Asked only once it owns its name, lest the call start a second one.
    harness.wait(lambda: dbus_send(env, session, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                   "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus") == "boolean true",
                 "at-spi-bus-launcher on the session bus", {"at-spi-bus-launcher": launcher})
    address = dbus_send(env, session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress")
    if not address:
        raise Failure("at-spi-bus-launcher gave no address")
    # The registry starts on its first call, as a screen reader makes it.
    if dbus_send(env, address, "org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                 "org.freedesktop.DBus.Peer.Ping") is None:
        raise Failure("the accessibility registry does not start")

    def pid(name):
        reply = dbus_send(env, address, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                          "org.freedesktop.DBus.GetConnectionUnixProcessID", f"string:{name}")
        if reply is None:
            raise Failure(f"no process id for {name}")
        return int(reply.split()[-1])

    return launcher, address, {"launcher": launcher.pid, "bus": pid("org.freedesktop.DBus"),
                               "registry": pid("org.a11y.atspi.Registry")}


def registered(env, address):
    """Whether an application has joined the accessibility registry."""
    reply = dbus_send(env, address, "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root",
                      "org.freedesktop.DBus.Properties.Get", "string:org.a11y.atspi.Accessible",
                      "string:ChildCount")
    return reply is not None and int(reply.split()[-1]) > 0


# Accessibility on as a desktop's setting turns it on, which the launcher
# tells; or as the program's own environment turns it on for Qt alone.
ACCESSIBILITY_ON = [("by the launcher", ["--a11y=1"], {}),
                    ("by Qt's variable", ["--a11y=0"], {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})]


def silent_accessibility(program, workdir):
    for (how, options, settings), stopped in itertools.product(ACCESSIBILITY_ON,
                                                               [None, "launcher", "bus", "registry"]):
        print(f"-- accessibility on {how}, {stopped or 'none'} stopped", flush=True)
        daemon, session = harness.session_bus(f"unix:path={workdir}/bus")
        server, display = harness.start_x_server()
        launcher = app = None
        pids = {}
        try:
            # The launcher knows the display: it puts its bus's address on
            # the root window, where Qt looks for it too.
            env = environment(workdir, DISPLAY=display, DBUS_SESSION_BUS_ADDRESS=session)
            launcher, address, pids = accessibility_daemons(env, options)
            if stopped:
                os.kill(pids[stopped], signal.SIGSTOP)
            app = harness.start_program(program, {**env, **settings}, workdir)
            watch = {"the program": app}
            harness.wait(lambda: intro_shown(env), "the intro window", watch, within=BEFORE_DBUS_TIMEOUT)
            [intro] = harness.windows(env, "--name", f"^{INTRO}$")
            harness.xdotool(env, "windowfocus", "--sync", intro, "key", "space")
            harness.wait(lambda: harness.windows(env, "--name", f"^{FIRST_QUIZ}$"), "the first quiz after a key",
                         watch, within=BEFORE_DBUS_TIMEOUT)
            if not stopped:
                harness.wait(lambda: registered(env, address), "the program in the registry", watch)
            app.send_signal(signal.SIGTERM)
            code = harness.exit_code(app, "the program to end after SIGTERM", within=BEFORE_DBUS_TIMEOUT)
            output = harness.program_output(workdir)
            if code != 0:
                raise Failure(f"exit code {code} after SIGTERM; the program printed:\n{output}")
            expected = SILENT_ACCESSIBILITY[stopped] if stopped else ""
            if output != expected:
                raise Failure(f"the program printed {output!r}, expected {expected!r}")
        finally:
            harness.kill_all([app])
            # The bus and the registry are the launcher's, not this script's.
            for pid in pids.values():
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            harness.kill_all([launcher, daemon, server])


SCENARIOS = {"no_display": no_display, "silent_bus": silent_bus, "signal": real_signal,
             "silent_accessibility": silent_accessibility}
TOOLS = {"no_display": [], "silent_bus": ["Xvfb", "xdotool", "dbus-daemon"], "signal": ["Xvfb", "xdotool", "dbus-daemon"],
         "silent_accessibility": ["Xvfb", "xdotool", "dbus-daemon", "dbus-send", LAUNCHER]}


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
