#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""The built program where a desktop is missing or broken, and ended by a real
signal.

    odd_starts.py --program PATH SCENARIO

SCENARIO is one of:
  no_display   no X server or Wayland compositor to be reached, or no such
               platform: the program says why in one line, nothing of Qt's
               after it, and ends with 1, without an abort.
  silent_bus   the session bus or the accessibility bus is a dbus-daemon
               that has been stopped (on a socket path, an abstract socket,
               TCP), or a bus that authenticates and never answers Hello:
               the intro window still comes up, and SIGTERM then ends the
               program with 0.
  signal       the intro window is up on an X server, once with a session
               bus of its own (as a desktop runs it) and once with none;
               SIGTERM ends the program with 0 and its window goes.
  terminal_closed  the program run by an interactive shell on a terminal
               (a pty) that is then closed: the kernel's SIGHUP and the
               shell's come back to back, and the program ends with 0.
  signal_burst 100 of one signal at once, with the intro window up: 0.
  stopped_display  the X server stopped (SIGSTOP) with the intro window
               up, and with the retry box up: SIGTERM ends the program with 0
               within its bound, though the server never answers.
  display_lost the intro window is up, then the X server is killed, or the
               program's connection to it (xkill): the program says so in
               one line and ends with 1.
  stale_display  DISPLAY names no X server and a Wayland compositor (weston,
               headless) is there: the program goes on on Wayland, saying
               nothing of the X display it tried first, and SIGTERM ends it
               with 0.
  early_signal SIGTERM at a table of delays after the start, while Qt
               starts and while a stopped session bus is asked, before the
               event loop runs: 0.
  missing_fonts the system's fonts are croscore's alone (families of the
               design metrics) or DejaVu alone: the intro window comes up
               either way, and only with DejaVu the program says in one line
               which families are missing; SIGTERM ends it with 0.
  silent_accessibility
               accessibility is on, and one of the accessibility bus's
               launcher, the bus and its registry has been stopped: the
               intro window comes up, and the first key brings the first
               quiz, both sooner than a D-Bus timeout; the program says
               which does not answer, and SIGTERM ends it with 0. With
               none stopped, the program says nothing and joins the
               registry.
  silent_display  a TCP display on loopback that never answers, an X
               server or weston stopped before the start: the "no display"
               line and 1 within the probe's bound; SIGTERM meanwhile, 0
               within its bound.
  thread_limit a user of its own allowed no thread beyond the program's
               own: Qt's thread pool cannot start one, and SIGTERM still
               ends the program with 0 within its bound.
  closed_descriptors  started with 0, 1 and 2 closed and an option that
               makes Qt warn: the intro comes up; SIGTERM, 0.
  few_descriptors  a hard limit of open files too low: one line and 1;
               a soft one alone is raised, and the intro comes up.
  bad_visual   -visual of no visual of the screen: one line and 2; the
               screen's own visual shows the intro.
  option_geometry  -qwindowgeometry and -geometry off the screen leave the
               intro where the program places it; on the screen, Qt's.

Every wait is on a window or a process, bounded by a timeout that only
guards against a hang. Exits 77 (skipped) when a tool is missing.
"""

import argparse
import ctypes
import itertools
import os
import pty
import resource
import socket
import signal
import subprocess
import sys
import threading
import time

sys.dont_write_bytecode = True  # no compiled copy of the harness in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import harness  # noqa: E402
from harness import INTRO, Failure  # noqa: E402

NO_DISPLAY = "Буквоград: не найден дисплей, окна урока показать негде (no display found)"
NO_PLATFORM = "Буквоград: нет платформы Qt «{0}», окна урока показать негде (Qt has no platform plugin '{0}')"
LOST_DISPLAY = "Буквоград: связь с дисплеем потеряна, урок окончен (the display connection was lost)"
MISSING_FONTS = ("Буквоград: нет шрифтов урока: Liberation Sans, Liberation Serif, текст может не уместиться "
                 "в окнах (the lesson's fonts are missing: Liberation Sans, Liberation Serif)")
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures")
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


# The session's environment has no session bus of the caller's either, and a
# UTF-8 locale (the program writes its lines in the locale's codeset).
DROPPED = ("DBUS_SESSION", "LC_", "LANG")


def environment(workdir, **settings):
    return harness.environment(workdir, drop=DROPPED, LC_ALL="C.UTF-8", **settings)


def x_session(program, workdir, screen="1280x1024", **settings):
    """An X server of its own, and the session's environment on it."""
    session = harness.Session(program, workdir)
    session.open_x(screen=screen, drop=DROPPED, LC_ALL="C.UTF-8", **settings)
    return session


def intro_shown(env):
    return bool(harness.windows(env, "--name", f"^{INTRO}$"))


def wait_window(session, title=INTRO, what="the intro window", within=harness.WAIT):
    """The X window of that title, once the program started in session shows it."""
    return session.until(lambda: harness.windows(session.env, "--name", f"^{title}$"), what, within=within)[0]


def after_sigterm(app, within=harness.WAIT):
    """app's exit code after a SIGTERM."""
    app.send_signal(signal.SIGTERM)
    return harness.exit_code(app, "the program to end after SIGTERM", within)


def no_display(program, workdir):
    env = environment(workdir)
    display = ":" + str(900 + os.getpid() % 90)
    with x_session(program, workdir) as session:
        real_display = session.env["DISPLAY"]
        # The one line that says why, and nothing of Qt's after it.
        cases = [
            ("nothing set", {}, [], NO_DISPLAY),
            ("DISPLAY of no X server", {"DISPLAY": display}, [], NO_DISPLAY),
            ("WAYLAND_DISPLAY of no compositor", {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "no-such-wayland"},
             [], NO_DISPLAY),
            ("a platform Qt does not have, the display there", {"QT_QPA_PLATFORM": "doesnotexist",
                                                                 "DISPLAY": real_display}, [],
             NO_PLATFORM.format("doesnotexist")),
            ("-platform of one Qt does not have, the display there", {"DISPLAY": real_display},
             ["-platform", "doesnotexist"], NO_PLATFORM.format("doesnotexist")),
            ("-platform ''", {"DISPLAY": real_display}, ["-platform", ""], NO_PLATFORM.format("")),
        ]
        for name, extra, arguments, expected in cases:
            print(f"-- {name}", flush=True)
            result = harness.run([program, *arguments], {**env, **extra}, cwd=workdir)
            output = result.stderr + result.stdout
            if result.returncode != 1 or output != expected + "\n":
                raise Failure(f"{name}: exit code {result.returncode}, expected 1; printed {output!r}, "
                              f"expected {expected!r} alone")


def signal_ends(program, workdir, bus_address, expected_output, **settings):
    """The program on an X server of its own, with that session bus (None:
    none at all) and those settings of its environment, is up with its intro
    window; SIGTERM ends it with 0 and its window goes; it printed exactly
    expected_output."""
    with x_session(program, workdir, **settings) as session:
        if bus_address is not None:
            session.env.update(DBUS_SESSION_BUS_ADDRESS=bus_address)
        session.start()
        wait_window(session)
        code = after_sigterm(session.app)
        output = session.output()
        if code != 0:
            raise Failure(f"exit code {code} after SIGTERM; the program printed:\n{output}")
        if intro_shown(session.env):
            raise Failure("the intro window is still showing")
        if output != expected_output:
            raise Failure(f"the program printed {output!r}, expected {expected_output!r}")


def mute_after_authentication(path):
    """A unix listener at path that speaks D-Bus's authentication and then
    never answers, as a bus whose daemon hangs before it answers Hello.
    The listener; closing it ends the serving."""
    listener = socket.socket(socket.AF_UNIX)
    listener.bind(path)
    listener.listen(16)
    held = []

    def serve(connection):
        data = b""
        while b"BEGIN\r\n" not in data:
            chunk = connection.recv(4096)
            if not chunk:
                return
            data += chunk
            while b"\r\n" in data and not data.startswith(b"BEGIN"):
                line, data = data.split(b"\r\n", 1)
                line = line.lstrip(b"\0")
                if line.startswith(b"AUTH EXTERNAL"):
                    connection.sendall(b"OK 0123456789abcdef0123456789abcdef\r\n")
                elif line.startswith(b"AUTH"):
                    connection.sendall(b"REJECTED EXTERNAL\r\n")
                elif line.startswith(b"NEGOTIATE_UNIX_FD"):
                    connection.sendall(b"AGREE_UNIX_FD\r\n")
        held.append(connection)  # open, and silent

    def accept():
        while True:
            try:
                connection, _ = listener.accept()
            except OSError:
                return
            threading.Thread(target=serve, args=(connection,), daemon=True).start()

    threading.Thread(target=accept, daemon=True).start()
    return listener


def silent_bus(program, workdir):
    # A stopped dbus-daemon on each kind of address the libraries take.
    for name, address in [("socket path", f"unix:path={workdir}/bus"),
                          ("abstract socket", f"unix:abstract={workdir}/abstract-bus"),
                          ("TCP on loopback", "tcp:host=127.0.0.1,port=0")]:
        for variable in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS"):
            print(f"-- {name}, as {variable}", flush=True)
            daemon, bus_address = harness.session_bus(address)
            daemon.send_signal(signal.SIGSTOP)
            try:
                if variable == "DBUS_SESSION_BUS_ADDRESS":
                    signal_ends(program, workdir, bus_address, SILENT_BUS)
                else:
                    signal_ends(program, workdir, None, SILENT_ACCESSIBILITY["bus"], AT_SPI_BUS_ADDRESS=bus_address)
            finally:
                harness.kill_all([daemon])
    print("-- a bus that authenticates and never answers Hello", flush=True)
    listener = mute_after_authentication(os.path.join(workdir, "mute-bus"))
    try:
        signal_ends(program, workdir, f"unix:path={workdir}/mute-bus", SILENT_BUS)
    finally:
        listener.close()


def missing_fonts(program, workdir):
    for name, fixture, expected in [("croscore", "croscore-fonts.conf", ""),
                                    ("DejaVu", "dejavu-fonts.conf", MISSING_FONTS)]:
        print(f"-- {name}", flush=True)
        signal_ends(program, workdir, None, expected, FONTCONFIG_FILE=os.path.join(FIXTURES, fixture))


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


def catches_sigterm(pid):
    """Whether the process has its SIGTERM handler in place (SigCgt)."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("SigCgt:"):
                return bool(int(line.split()[1], 16) & (1 << (signal.SIGTERM - 1)))
    return False


def children(pid):
    found = []
    for entry in os.listdir("/proc"):
        try:
            with open(f"/proc/{entry}/stat") as stat:
                # The name in parentheses may hold spaces; the parent follows it.
                if int(stat.read().rpartition(")")[2].split()[1]) == pid:
                    found.append(int(entry))
        except (ValueError, OSError):
            continue
    return found


def state(pid):
    """What /proc says of a process: its state letter and, by thread, where
    it waits in the kernel."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            letter = stat.read().rpartition(")")[2].split()[0]
        waits = []
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/wchan") as wchan:
                waits.append(wchan.read().strip() or "-")
        return f"in state {letter}, its threads waiting in {waits}"
    except OSError:
        return "gone"


def ended(pid):
    """True once pid is no process or a zombie."""
    now = state(pid)
    return now == "gone" or now.startswith("in state Z")


def reap(pid, what):
    """The exit code of a process that is, or is to become, this script's
    child (a subreaper's), once it has ended."""
    result = []

    def ended():
        try:
            done, status = os.waitpid(pid, os.WNOHANG)
        except ChildProcessError:  # still the child of its shell
            return False
        if done:
            result.append(os.waitstatus_to_exitcode(status))
        return bool(done)

    harness.wait(ended, what)
    return result[0]


def terminal_closed(program, workdir, runs=10):
    # The program outlives its shell: it comes to this script, which can then
    # take its exit code.
    PR_SET_CHILD_SUBREAPER = 36
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1)
    codes = []
    with x_session(program, workdir) as session:
        env = session.env
        log = os.path.join(workdir, "program.log")
        for run in range(runs):
            shell, master = pty.fork()
            if shell == 0:
                harness.die_with_us()
                # A job of its own, which bash would not be for a last command.
                os.execvpe("bash", ["bash", "--norc", "--noprofile", "-i", "-c", f"'{program}' 2>>'{log}'; :"], env)
            # bash writes its prompt and job notices there: read, or it may block.
            os.set_blocking(master, False)
            try:
                app = harness.wait(lambda: children(shell), "the shell to start the program")[0]
                try:
                    harness.wait(lambda: intro_shown(env) or ended(app), "the intro window")
                except harness.Failure as failure:
                    raise Failure(f"run {run + 1}: {failure}; the program is {state(app)}, "
                                  f"its output {harness.program_output(workdir)!r}") from None
                if not intro_shown(env):
                    raise Failure(f"run {run + 1}: the program ended before its intro showed, "
                                  f"its output {harness.program_output(workdir)!r}")
                os.close(master)
                reap(shell, "the shell to end")
                codes.append(reap(app, "the program to end after the terminal closed"))
            finally:
                for pid in children(os.getpid()):
                    if pid != session.server.pid:
                        os.kill(pid, signal.SIGKILL)
        print(f"exit codes over {runs} runs: {codes}", flush=True)
        output = harness.program_output(workdir)
        if codes != [0] * runs or output:
            raise Failure(f"exit codes {codes}, expected 0 each time; the program printed {output!r}")


def signal_burst(program, workdir):
    with x_session(program, workdir) as session:
        for signo in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            print(f"-- 100 of {signo.name}", flush=True)
            app = session.start()
            wait_window(session)
            for _ in range(100):
                os.kill(app.pid, signo)
            code = harness.exit_code(app, f"the program to end after 100 of {signo.name}")
            output = session.output()
            if code != 0 or output:
                raise Failure(f"{signo.name}: exit code {code}, expected 0; the program printed {output!r}")


def sockets(pid):
    try:
        return [fd for fd in os.listdir(f"/proc/{pid}/fd")
                if os.readlink(f"/proc/{pid}/fd/{fd}").startswith("socket:")]
    except OSError:  # it has just ended, or a descriptor has just closed
        return []


def early_signals(program, workdir, env, delays_ms, expected_output):
    """SIGTERM at each delay after the start; the handler must be in place
    before the program opens its first socket (the session bus's probe, or
    the display's connection), so that a signal in either wait is served.
    The delays count from the start, but no signal goes before the handler
    is in place: in the few milliseconds before the program's first
    instruction the dynamic loader maps its libraries, and a signal then has
    its default action, in any program. Returns when, after the start, the
    handler was in place, in ms."""
    caught_after = []
    for delay_ms in delays_ms:
        app = harness.start_program(program, env, workdir)
        started = time.monotonic()
        try:
            # Not harness.wait: its polls are further apart than the delays.
            # The sockets are looked at first: one seen before a handler that
            # is not there yet was opened before the handler came.
            while True:
                opened = sockets(app.pid)
                if catches_sigterm(app.pid):
                    break
                if opened:
                    raise Failure("a socket is open before the SIGTERM handler is in place")
                if app.poll() is not None or time.monotonic() > started + harness.WAIT:
                    raise Failure(f"no SIGTERM handler came (exit {app.poll()})")
                time.sleep(0.0002)
            caught_after.append(round((time.monotonic() - started) * 1000))
            time.sleep(max(0.0, started + delay_ms / 1000 - time.monotonic()))
            app.send_signal(signal.SIGTERM)
            code = harness.exit_code(app, f"the program to end after SIGTERM at {delay_ms} ms")
            output = harness.program_output(workdir)
            # A request in the bus's wait ends the program within the same
            # 2 s that the wait is bounded by: whether the bus's line came
            # first is not the request's to say (silent_bus checks the line).
            if code != 0 or output not in (expected_output, ""):
                raise Failure(f"SIGTERM at {delay_ms} ms: exit code {code}, expected 0; printed {output!r}")
        finally:
            harness.kill_all([app])
    return caught_after


def early_signal(program, workdir):
    with x_session(program, workdir) as session:
        print("-- while Qt starts", flush=True)
        caught = early_signals(program, workdir, session.env, (0, 1, 2, 5, 10, 20, 30, 50, 75, 100), "")
        print(f"SIGTERM handler in place after (ms): {caught}", flush=True)
        print("-- while a stopped session bus is asked", flush=True)
        daemon, bus_address = harness.session_bus(f"unix:path={workdir}/bus")
        session.processes.append(daemon)
        daemon.send_signal(signal.SIGSTOP)
        session.env.update(DBUS_SESSION_BUS_ADDRESS=bus_address)
        caught = early_signals(program, workdir, session.env, (0, 50, 100), SILENT_BUS)
        print(f"SIGTERM handler in place after (ms): {caught}", flush=True)


# Once a terminate request comes, or its event loop is left, the program is
# gone within 2 s, whatever it waits on; the rest is for a loaded machine.
END_BOUND = 2.0 + 2.0
CAPTION = harness.FACTS["caption"]


def ended_within_bound(app, what):
    """The exit code of app, sent SIGTERM just now, which is to end within
    END_BOUND: the wait is on its end, and the bound is what is tested."""
    sent = time.monotonic()
    try:
        code = app.wait(END_BOUND)
    except subprocess.TimeoutExpired:
        raise Failure(f"still running {END_BOUND:.0f} s after SIGTERM, {what}; it is {state(app.pid)}") from None
    print(f"gone {time.monotonic() - sent:.2f} s after SIGTERM", flush=True)
    return code


def stopped_display(program, workdir):
    for name, retry_box in [("the intro up", False), ("the retry box up", True)]:
        print(f"-- {name}", flush=True)
        with x_session(program, workdir) as session:
            app = session.start()
            intro = wait_window(session)
            if retry_box:
                session.xdotool("windowfocus", "--sync", intro, "key", "space")
                quiz = wait_window(session, FIRST_QUIZ, "the first quiz")
                # Its default button, no answer given: the box that asks to think again.
                session.xdotool("windowfocus", "--sync", quiz, "key", "Return")
                wait_window(session, CAPTION, "the retry box")
            session.server.send_signal(signal.SIGSTOP)
            app.send_signal(signal.SIGTERM)
            code = ended_within_bound(app, "the X server stopped")
            output = session.output()
            if code != 0 or output:
                raise Failure(f"{name}: exit code {code}, expected 0; the program printed {output!r}")


def silent_listener():
    """A TCP listener on loopback, on the port of an X display, that never
    answers (the kernel accepts its connections): the same as a display
    whose host has gone. The socket and the display's number."""
    for number in range(harness.FIRST_DISPLAY + 200, harness.FIRST_DISPLAY + 400):
        listener = socket.socket()
        try:
            listener.bind(("127.0.0.1", 6000 + number))
        except OSError:
            listener.close()
            continue
        listener.listen(16)
        return listener, number
    raise Failure("no free port for a display")


def silent_displays(workdir):
    """Each display server that accepts connections and never answers, as
    (name, the environment's settings for it, its processes and sockets)."""
    listener, number = silent_listener()
    yield "a TCP display on loopback that never answers", {"DISPLAY": f"127.0.0.1:{number}"}, []
    yield "the same display by its host's name", {"DISPLAY": f"localhost:{number}"}, [listener]
    server, display = harness.start_x_server()
    server.send_signal(signal.SIGSTOP)
    yield "an X server stopped before the start", {"DISPLAY": display}, [server]
    env = environment(workdir)
    socket_name = "bukvograd-stopped-weston"
    weston = harness.spawn(["weston", "--backend=headless-backend.so", "--use-pixman",
                                               "--socket=" + socket_name], env=env, cwd=workdir)
    harness.wait(lambda: os.path.exists(os.path.join(env["XDG_RUNTIME_DIR"], socket_name)), "weston",
                 {"weston": weston})
    weston.send_signal(signal.SIGSTOP)
    yield "a Wayland compositor stopped before the start", {"WAYLAND_DISPLAY": socket_name}, [weston]


def silent_display(program, workdir):
    for name, settings, held in silent_displays(workdir):
        try:
            env = environment(workdir, **settings)
            print(f"-- {name}", flush=True)
            result = harness.run([program], env, cwd=workdir)
            output = result.stderr + result.stdout
            if result.returncode != 1 or output != NO_DISPLAY + "\n":
                raise Failure(f"{name}: exit code {result.returncode}, expected 1; printed {output!r}, "
                              f"expected {NO_DISPLAY!r}")
            print(f"-- {name}, SIGTERM as it waits", flush=True)
            app = harness.start_program(program, env, workdir)
            try:
                harness.wait(lambda: catches_sigterm(app.pid), "the SIGTERM handler", {"the program": app})
                app.send_signal(signal.SIGTERM)
                code = ended_within_bound(app, name)
                output = harness.program_output(workdir)
                # The line, when the display's wait ended before the request's bound.
                if code != 0 or output not in ("", NO_DISPLAY):
                    raise Failure(f"{name}: exit code {code} after SIGTERM, expected 0; printed {output!r}")
            finally:
                harness.kill_all([app])
        finally:
            for thing in held:
                if isinstance(thing, socket.socket):
                    thing.close()
                else:
                    harness.kill_all([thing])


POOLED = "Thread (pooled)"  # the name of a thread of Qt's thread pool


def thread_names(pid):
    """The names of a process's threads, by their ids: in the order of their birth."""
    names = []
    for task in sorted(os.listdir(f"/proc/{pid}/task"), key=int):
        try:
            with open(f"/proc/{pid}/task/{task}/comm") as comm:
                names.append(comm.read().strip())
        except OSError:  # it has just ended
            continue
    return names


def thread_limit(program, workdir):
    """The program as a user of its own, allowed no thread beyond those it
    has before its first window: Qt's thread pool cannot start one, and the
    drawing ahead waits for it without end (Qt 6.4 and 6.8)."""
    if os.getuid() != 0:
        harness.require([], missing=["root, to run the program as a user of its own"])
    user = 60000 + os.getpid() % 5000
    home = os.path.join(workdir, "user")
    os.makedirs(os.path.join(home, "runtime"), 0o700)
    for folder in (home, os.path.join(home, "runtime")):
        os.chown(folder, user, user)
    with x_session(program, home) as session:
        def as_user(limit):
            def start():
                os.setgroups([])
                os.setgid(user)
                os.setuid(user)
                if limit:
                    resource.setrlimit(resource.RLIMIT_NPROC, (limit, limit))
            with open(os.path.join(workdir, "program.log"), "w") as log:
                session.app = subprocess.Popen([program], env=session.env, cwd=home, stdout=log,
                                               stderr=subprocess.STDOUT, preexec_fn=start)
            session.app.workdir = workdir
            return session.app

        # Its own threads, counted without a limit once the pool has begun:
        # those born before the pool's. A thread takes its name a moment
        # after its birth, its creator's until then, so a pool thread just
        # born may not yet be named as one: the pool's threads are those
        # after the last of Qt's own, which have names of their own and come
        # after the program's unnamed ones (born before the application).
        def pool_begun():
            names = thread_names(app.pid)
            return POOLED in names and names

        app = as_user(None)
        wait_window(session)
        names = session.until(pool_begun, "a thread of the pool")
        print(f"its threads, no limit: {names}", flush=True)
        own = names[:max(i for i, name in enumerate(names) if name not in (POOLED, names[0])) + 1]
        harness.kill_all([app])
        app = as_user(len(own))
        try:
            session.until(lambda: "Thread creation error" in harness.program_output(workdir),
                          "the thread pool to fail")
        except Failure as failure:
            raise Failure(f"{failure}; its threads, at most {len(own)}: {thread_names(app.pid)}") from None
        app.send_signal(signal.SIGTERM)
        code = ended_within_bound(app, "its thread pool without threads")
        if code != 0:
            raise Failure(f"exit code {code}, expected 0; it printed {harness.program_output(workdir)!r}")


def closed_descriptors(program, workdir):
    """Started with descriptors 0, 1 and 2 closed, and given an option that
    makes Qt warn: the warning goes nowhere, not into the X connection."""
    with x_session(program, workdir) as session:
        session.app = harness.start_program(["sh", "-c", 'exec "$0" -style doesnotexist <&- >&- 2>&-', program],
                                            session.env, workdir)
        wait_window(session)
        code = after_sigterm(session.app)
        if code != 0:
            raise Failure(f"exit code {code} after SIGTERM, expected 0")


TOO_FEW_FILES = "Буквоград: программе можно открыть лишь {0} файлов, урок не запустится " \
                "(the limit of open files is {0}, the lesson needs 64)"


def few_descriptors(program, workdir):
    """A limit of open files too low for Qt, as the hard limit: one line and
    1, not GLib's abort. As the soft limit alone, it is raised: the intro
    comes."""
    with x_session(program, workdir) as session:
        for limit in (6, 15):
            print(f"-- ulimit -n {limit}", flush=True)
            result = harness.run(["sh", "-c", f'ulimit -n {limit}; exec "$0"', program], session.env, cwd=workdir)
            output = result.stderr + result.stdout
            expected = TOO_FEW_FILES.format(limit)
            if result.returncode != 1 or output != expected + "\n":
                raise Failure(f"ulimit -n {limit}: exit code {result.returncode}, expected 1; printed {output!r}, "
                              f"expected {expected!r}")
        print("-- ulimit -Sn 15", flush=True)
        session.app = harness.start_program(["sh", "-c", 'ulimit -Sn 15; exec "$0"', program], session.env, workdir)
        wait_window(session)
        code = after_sigterm(session.app)
        output = session.output()
        if code != 0 or output:
            raise Failure(f"ulimit -Sn 15: exit code {code}, expected 0; printed {output!r}")


NO_VISUAL = "Буквоград: у экрана нет визуала «{0}» (the screen has no visual '{0}')"


def bad_visual(program, workdir):
    """-visual of an id the screen has not: one line and 2, not a crash in
    Qt; the screen's own visual still shows the intro."""
    with x_session(program, workdir) as session:
        for value in ("0xdead", "0", "visual"):
            print(f"-- -visual {value}", flush=True)
            result = harness.run([program, "-visual", value], session.env, cwd=workdir)
            output = result.stderr + result.stdout
            if result.returncode != 2 or output != NO_VISUAL.format(value) + "\n":
                raise Failure(f"-visual {value}: exit code {result.returncode}, expected 2; printed {output!r}")
        info = harness.run(["xdpyinfo"], session.env).stdout
        visual = next(line.split(":")[1].strip() for line in info.splitlines() if "default visual id:" in line)
        print(f"-- -visual {visual}, the screen's default", flush=True)
        session.start("-visual", visual)
        wait_window(session)
        code = after_sigterm(session.app)
        if code != 0:
            raise Failure(f"-visual {visual}: exit code {code}; printed {session.output()!r}")


def display_lost(program, workdir):
    def server_killed(server, env, window):
        server.kill()

    def client_killed(server, env, window):
        result = harness.run(["xkill", "-id", str(window)], env)
        if result.returncode != 0:
            raise Failure(f"xkill: {result.stderr.strip()}")

    for name, lose in [("the X server killed", server_killed), ("its X client killed (xkill)", client_killed)]:
        print(f"-- {name}", flush=True)
        with x_session(program, workdir) as session:
            app = session.start()
            lose(session.server, session.env, wait_window(session))
            code = harness.exit_code(app, f"the program to end with {name}")
            output = session.output()
            if code != 1 or output != LOST_DISPLAY:
                raise Failure(f"{name}: exit code {code}, expected 1; printed {output!r}, expected {LOST_DISPLAY!r}")


def stale_display(program, workdir):
    env = environment(workdir)
    socket = "bukvograd-odd-starts"
    weston = harness.spawn(["weston", "--backend=headless-backend.so", "--use-pixman", "--socket=" + socket,
                            "--log=" + os.path.join(workdir, "weston.log")], env=env, cwd=workdir)
    app = None
    try:
        harness.wait(lambda: os.path.exists(os.path.join(env["XDG_RUNTIME_DIR"], socket)), "weston",
                     {"weston": weston})
        env.update(DISPLAY=":" + str(900 + os.getpid() % 90), WAYLAND_DISPLAY=socket)
        app = harness.start_program(program, env, workdir)
        harness.wait(lambda: catches_sigterm(app.pid), "the SIGTERM handler", {"the program": app})
        # Served once the display has opened, before the first window.
        app.send_signal(signal.SIGTERM)
        code = harness.exit_code(app, "the program to end after SIGTERM")
        output = harness.program_output(workdir)
        if code != 0 or output:
            raise Failure(f"exit code {code}, 0 expected (on Wayland); printed {output!r}, nothing expected")
    finally:
        harness.kill_all([app, weston])


def window_place(env, window):
    """Where xdotool says window is on the root, and its size."""
    shell = dict(line.split("=", 1) for line in harness.xdotool(env, "getwindowgeometry", "--shell", window).split())
    return int(shell["X"]), int(shell["Y"]), int(shell["WIDTH"]), int(shell["HEIGHT"])


def option_geometry(program, workdir):
    """Qt's geometry options: one that puts the intro off the screen leaves
    it where the program places it, wholly on the screen; one on the screen
    is Qt's to apply."""
    width, height = 1280, 1024
    with x_session(program, workdir, f"{width}x{height}") as session:
        for option, value, on_screen in [("-qwindowgeometry", "1x1+99999+99999", None),
                                         ("-geometry", "1x1+99999+99999", None),
                                         ("-geometry", "+10+10", (10, 10))]:
            print(f"-- {option} {value}", flush=True)
            app = session.start(option, value)
            x, y, w, h = window_place(session.env, wait_window(session))
            if on_screen and (x, y) != on_screen:
                raise Failure(f"{option} {value}: the intro is at {x},{y}, not where the option put it")
            if not (0 <= x and x + w <= width and 0 <= y and y + h <= height):
                raise Failure(f"{option} {value}: the intro at {x},{y} ({w}x{h}) is not on the {width}x{height} screen")
            harness.kill_all([app])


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
        with x_session(program, workdir) as session:
            daemon, bus = harness.session_bus(f"unix:path={workdir}/bus")
            session.processes.append(daemon)
            # The launcher knows the display: it puts its bus's address on
            # the root window, where Qt looks for it too.
            session.env.update(DBUS_SESSION_BUS_ADDRESS=bus)
            pids = {}
            try:
                launcher, address, pids = accessibility_daemons(session.env, options)
                session.processes.append(launcher)
                if stopped:
                    os.kill(pids[stopped], signal.SIGSTOP)
                app = session.start(**settings)
                intro = wait_window(session, within=BEFORE_DBUS_TIMEOUT)
                session.xdotool("windowfocus", "--sync", intro, "key", "space")
                wait_window(session, FIRST_QUIZ, "the first quiz after a key", within=BEFORE_DBUS_TIMEOUT)
                if not stopped:
                    session.until(lambda: registered(session.env, address), "the program in the registry")
                code = after_sigterm(app, within=BEFORE_DBUS_TIMEOUT)
                output = session.output()
                if code != 0:
                    raise Failure(f"exit code {code} after SIGTERM; the program printed:\n{output}")
                expected = SILENT_ACCESSIBILITY[stopped] if stopped else ""
                if output != expected:
                    raise Failure(f"the program printed {output!r}, expected {expected!r}")
            finally:
                harness.kill_all([session.app])
                # The bus and the registry are the launcher's, not this script's.
                for pid in pids.values():
                    try:
                        os.kill(pid, signal.SIGKILL)
                    except ProcessLookupError:
                        pass


SCENARIOS = {"no_display": no_display, "silent_bus": silent_bus, "signal": real_signal,
             "silent_accessibility": silent_accessibility, "missing_fonts": missing_fonts,
             "terminal_closed": terminal_closed, "signal_burst": signal_burst, "early_signal": early_signal,
             "stopped_display": stopped_display, "display_lost": display_lost,
             "stale_display": stale_display, "silent_display": silent_display, "thread_limit": thread_limit,
             "closed_descriptors": closed_descriptors, "few_descriptors": few_descriptors,
             "bad_visual": bad_visual, "option_geometry": option_geometry}
X_TOOLS = ["Xvfb", "xdotool"]
TOOLS = {"no_display": [], "silent_bus": X_TOOLS + ["dbus-daemon"], "signal": X_TOOLS + ["dbus-daemon"],
         "silent_accessibility": X_TOOLS + ["dbus-daemon", "dbus-send", LAUNCHER], "missing_fonts": X_TOOLS,
         "terminal_closed": X_TOOLS + ["bash"], "signal_burst": X_TOOLS, "early_signal": ["Xvfb", "dbus-daemon"],
         "stopped_display": X_TOOLS, "display_lost": X_TOOLS + ["xkill"],
         "stale_display": ["weston"], "silent_display": ["Xvfb", "weston"], "thread_limit": X_TOOLS,
         "closed_descriptors": X_TOOLS, "few_descriptors": X_TOOLS, "bad_visual": X_TOOLS + ["xdpyinfo"],
         "option_geometry": X_TOOLS}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    args = parser.parse_args()
    harness.require(TOOLS[args.scenario])
    return harness.passes(SCENARIOS[args.scenario], args.program)


if __name__ == "__main__":
    sys.exit(main())
