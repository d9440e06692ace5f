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
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
WAIT = 60.0
INTRO = "Символьные переменные"
NO_DISPLAY = "Буквоград: не найден дисплей, окна урока показать негде (no display found)"
SILENT_BUS = "Буквоград: шина сеанса D-Bus не отвечает, урок идёт без неё (the session bus does not answer)"


class Failure(Exception):
    pass


def until(condition, what, process=None):
    deadline = time.monotonic() + WAIT
    while not condition():
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        if process is not None and process.poll() is not None:
            raise Failure(f"the program ended (exit {process.returncode}) while waiting for {what}")
        time.sleep(0.05)


def base_env(workdir):
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("QT_", "WAYLAND", "DISPLAY", "DBUS_SESSION"))}
    runtime = os.path.join(workdir, "runtime")
    os.makedirs(runtime, 0o700, exist_ok=True)
    env.update(XDG_RUNTIME_DIR=runtime, HOME=workdir, XDG_CONFIG_HOME=os.path.join(workdir, "config"))
    return env


class XServer:
    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                                         "-nolisten", "tcp"], pass_fds=[write_end],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            line = f.readline()
        if not line.strip():
            raise Failure("Xvfb did not start")
        self.display = f":{line.strip()}"

    def close(self):
        self.process.kill()
        self.process.wait()


def intro_shown(env):
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{INTRO}$"],
                            env=env, capture_output=True, text=True, timeout=WAIT)
    return bool(result.stdout.split())


def run_to_end(program, env, workdir):
    """Runs the program to its end; its exit code and what it printed."""
    result = subprocess.run([program], env=env, capture_output=True, text=True, timeout=WAIT, cwd=workdir)
    return result.returncode, result.stderr + result.stdout


def expect_signal_ends(app, env, log_path, expected_output):
    """The intro window is up: SIGTERM ends the program with 0 and its
    window goes; the program printed exactly expected_output."""
    until(lambda: intro_shown(env), "the intro window", app)
    app.send_signal(signal.SIGTERM)
    try:
        code = app.wait(timeout=WAIT)
    except subprocess.TimeoutExpired:
        raise Failure(f"the program did not end within {WAIT:.0f} s of SIGTERM") from None
    with open(log_path, errors="replace") as log:
        output = log.read().strip()
    if code != 0:
        raise Failure(f"exit code {code} after SIGTERM; the program printed:\n{output}")
    if intro_shown(env):
        raise Failure("the intro window is still showing")
    if output != expected_output:
        raise Failure(f"the program printed {output!r}, expected {expected_output!r}")


def start(program, env, workdir):
    log_path = os.path.join(workdir, "program.log")
    log = open(log_path, "w")
    app = subprocess.Popen([program], env=env, stdout=log, stderr=subprocess.STDOUT, cwd=workdir)
    return app, log_path


def no_display(program, workdir):
    env = base_env(workdir)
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
        code, output = run_to_end(program, {**env, **extra}, workdir)
        if code != 1:
            raise Failure(f"{name}: exit code {code}, expected 1; printed {output!r}")
        summary, _, rest = output.partition("\n")
        if summary != NO_DISPLAY:
            raise Failure(f"{name}: printed {output!r}, expected {NO_DISPLAY!r} first")
        missing = [reason for reason in reasons if reason not in rest]
        if missing:
            raise Failure(f"{name}: Qt's {missing!r} not after the summary in {output!r}")


def session_bus(address):
    """A dbus-daemon of the session's kind on address; the process and the
    address it listens on."""
    daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", f"--address={address}",
                               "--print-address"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    bus_address = daemon.stdout.readline().strip()
    if not bus_address:
        raise Failure("dbus-daemon did not start")
    return daemon, bus_address


def signal_ends(program, workdir, bus_address, expected_output):
    """The program on an X server of its own, with that session bus (None:
    none at all), is ended by SIGTERM."""
    x = XServer()
    app = None
    try:
        env = base_env(workdir)
        env.update(DISPLAY=x.display)
        if bus_address is not None:
            env.update(DBUS_SESSION_BUS_ADDRESS=bus_address)
        app, log_path = start(program, env, workdir)
        expect_signal_ends(app, env, log_path, expected_output)
    finally:
        if app is not None and app.poll() is None:
            app.kill()
            app.wait()
        x.close()


def silent_bus(program, workdir):
    for name, address in [("socket path", f"unix:path={workdir}/bus"),
                          ("abstract socket", f"unix:abstract={workdir}/abstract-bus")]:
        print(f"-- {name}", flush=True)
        daemon, bus_address = session_bus(address)
        daemon.send_signal(signal.SIGSTOP)
        try:
            signal_ends(program, workdir, bus_address, SILENT_BUS)
        finally:
            daemon.send_signal(signal.SIGCONT)
            daemon.kill()
            daemon.wait()


def real_signal(program, workdir):
    print("-- with a session bus of its own", flush=True)
    daemon, bus_address = session_bus(f"unix:path={workdir}/bus")
    try:
        signal_ends(program, workdir, bus_address, "")
    finally:
        daemon.kill()
        daemon.wait()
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
    missing = [tool for tool in TOOLS[args.scenario] if shutil.which(tool) is None]
    if missing:
        print(f"skipped: missing {' '.join(missing)}")
        return SKIPPED
    with tempfile.TemporaryDirectory() as workdir:
        try:
            SCENARIOS[args.scenario](os.path.abspath(args.program), workdir)
        except (Failure, subprocess.TimeoutExpired) as e:
            print(f"FAIL: {e}")
            return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
