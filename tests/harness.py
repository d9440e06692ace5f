# SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the tests that run the built program in a session of their own
share: the lesson's facts; the session's folders and environment; its
processes (an X server, a window manager, a session bus, the program), each
ended with the script, and the Session that holds them; the keyboard map; a
few Xlib calls; and the one wait, on a condition, bounded only against a
hang.

A script imports it with sys.dont_write_bytecode set, so that no compiled
copy is left in the source tree."""

import atexit
import ctypes
import ctypes.util
import importlib.util
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
# Seconds for any one thing to come or go: only a guard against a hang, so
# generous enough for a machine under heavy load.
WAIT = 60.0
POLL = 0.05

# The lesson's facts, shared with the C++ tests.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "support", "lesson.json"),
          encoding="utf-8") as facts_file:
    FACTS = json.load(facts_file)
INTRO = FACTS["intro"]["title"]


def lesson_text(form, label="RTFLabel1"):
    """A lesson label's text, as a screen reader reads it."""
    return next(l["text"] for l in FACTS["lessonLabels"] if l["form"] == form and l["label"] == label)


# The access keys of "&Файл" and "&Выход", small and capital, as xmodmap
# and xdotool name them.
CYRILLIC_KEYS = [("Cyrillic_ef", "Cyrillic_EF"), ("Cyrillic_ve", "Cyrillic_VE")]


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)
    print("ok:", message, flush=True)


def require(tools, modules=(), missing=()):
    """Ends the script as skipped, naming what is not installed: the tools
    not on PATH, the Python modules not found, and whatever else the caller
    found missing."""
    missing = ([tool for tool in tools if shutil.which(tool) is None]
               + [module for module in modules if importlib.util.find_spec(module) is None] + list(missing))
    if missing:
        print(f"skipped: not installed: {', '.join(missing)} (scripts/test installs them)", flush=True)
        sys.exit(SKIPPED)


def wait(condition, what, watch=None, ignore=(), within=WAIT):
    """condition()'s first true value. Fails when the deadline, within
    seconds, passes, or at once when a process of watch ({name: process})
    has ended meanwhile. ignore: the errors condition may raise when what
    it looked at went away as it looked; they count as not yet."""
    deadline = time.monotonic() + within
    while True:
        try:
            found = condition()
        except ignore:
            found = None
        if found:
            return found
        for name, process in (watch or {}).items():
            if process is not None and process.poll() is not None:
                raise Failure(f"{name} ended (exit {process.returncode}) while waiting for {what}{said(process)}")
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(POLL)


def said(process):
    """What a program started by start_program printed, to end a report."""
    workdir = getattr(process, "workdir", None)
    return f"; it printed {program_output(workdir)!r}" if workdir else ""


def exit_code(process, what, within=WAIT):
    """The exit code of a process that is to end by itself; what names the
    wait in a timeout's report."""
    wait(lambda: process.poll() is not None, what, within=within)
    return process.returncode


def passes(check, program):
    """Runs check(program, workdir), workdir a folder of its own, and says
    PASS, or FAIL with the failure: the script's exit code."""
    with tempfile.TemporaryDirectory() as workdir:
        try:
            check(os.path.abspath(program), workdir)
        except Failure as failure:
            print(f"FAIL: {failure}", flush=True)
            return 1
    print("PASS", flush=True)
    return 0


def die_with_us():
    """Run in a child before it starts: should this script be killed (a test
    runner's timeout), the child goes with it."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def spawn(args, **popen):
    """A process of the session, ended with this script; what it prints
    goes nowhere unless popen says where. It runs in a session and process
    group of its own: a test may stop it (SIGSTOP), and the kernel resumes
    the stopped members of a group that becomes orphaned, with a SIGHUP
    (which resets an X server) and a SIGCONT, whenever one of the group's
    ties to its session ends: a tool the test ran and waited for."""
    popen.setdefault("stdout", subprocess.DEVNULL)
    popen.setdefault("stderr", subprocess.DEVNULL)
    popen.setdefault("start_new_session", True)
    return subprocess.Popen(args, preexec_fn=die_with_us, **popen)


def kill_all(processes):
    """Ends what is still running of a session's processes, in the order given."""
    for process in processes:
        if process is not None and process.poll() is None:
            process.kill()
            process.wait()


def run(args, env, cwd=None):
    """A command that ends by itself, with what it printed."""
    try:
        return subprocess.run(args, env=env, cwd=cwd, capture_output=True, text=True, timeout=WAIT)
    except subprocess.TimeoutExpired:
        raise Failure(f"{' '.join(map(str, args))} did not end within {WAIT:.0f} s") from None


def environment(workdir, drop=(), **settings):
    """This script's environment for a session of its own: without the
    caller's displays, Qt settings and the variables whose names start as
    one of drop does; with home, configuration, data, cache and runtime
    folders in workdir, and the settings given."""
    runtime = os.path.join(workdir, "runtime")
    os.makedirs(runtime, 0o700, exist_ok=True)
    env = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "WAYLAND", "DISPLAY", *drop))}
    env.update(HOME=workdir, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(workdir, "config"),
               XDG_DATA_HOME=os.path.join(workdir, "data"), XDG_CACHE_HOME=os.path.join(workdir, "cache"))
    env.update(settings)
    return env


def first_line(fd, process, name):
    """The first line that process writes to the pipe fd, once it has."""
    os.set_blocking(fd, False)
    said = bytearray()

    def line_said():
        try:
            chunk = os.read(fd, 256)
        except BlockingIOError:
            return False
        if not chunk:
            raise Failure(f"{name} did not start")
        said.extend(chunk)
        return b"\n" in said

    try:
        wait(line_said, f"{name} to start", {name: process})
    except Failure:
        kill_all([process])
        raise
    return said.decode().split("\n")[0].strip()


# X display numbers of the tests' own servers start here, above those of a
# desktop and those weston's XWayland takes from 0 upwards.
FIRST_DISPLAY = 100


def lock_display(number):
    """Takes display number's X lock file, as X servers and weston's XWayland
    do before they listen on a display; false when a live process holds it.
    Xvfb started with -displayfd takes none, and weston, which goes by the
    lock files alone, would then take the same number and the sockets."""
    path = f"/tmp/.X{number}-lock"
    try:
        fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
    except FileExistsError:
        try:
            with open(path) as f:
                os.kill(int(f.read().strip()), 0)
            return False
        except (ValueError, ProcessLookupError):  # a stale lock: taken over, as X does
            os.unlink(path)
            return lock_display(number)
        except OSError:
            return False
    with os.fdopen(fd, "w") as f:
        f.write("%10d\n" % os.getpid())
    atexit.register(lambda: os.path.exists(path) and os.unlink(path))
    return True


def abstract_x_displays():
    """The display numbers whose abstract X socket is held in this network
    namespace: by a server of this system, or of another system (a root or
    container with a /tmp of its own) that shares the namespace, whose lock
    files this one does not see."""
    with open("/proc/net/unix") as f:
        return sorted({int(n) for n in re.findall(r" @/tmp/\.X11-unix/X(\d+)$", f.read(), re.M)})


def start_x_server(screen="1280x1024"):
    """Xvfb on a display number of its own: its process and the display's name."""
    numbers = (n for n in range(FIRST_DISPLAY, FIRST_DISPLAY + 1000) if lock_display(n))
    # A number whose sockets a server without a lock file holds makes Xvfb
    # give up at once; the next number is tried, a few times.
    for attempt in range(10):
        number = next(numbers, None)
        if number is None:
            break
        read_end, write_end = os.pipe()
        # No reset when the last client goes: a reset refuses the clients
        # that come meanwhile, and a program starting under load came just
        # as the tests' own xdotool, polling for its window, went.
        server = spawn(["Xvfb", f":{number}", "-displayfd", str(write_end), "-screen", "0", f"{screen}x24",
                        "-nolisten", "tcp", "-noreset"], pass_fds=[write_end])
        os.close(write_end)
        try:
            return server, ":" + first_line(read_end, server, "Xvfb")
        except Failure:
            if attempt == 9:
                raise
        finally:
            os.close(read_end)
    raise Failure("no free X display number")


def map_cyrillic_keys(env):
    """Gives the Cyrillic letters of the menu's access keys keycodes of
    their own, as a Russian layout would: xdotool otherwise remaps a key
    for each letter it types, and the program may read the key before the
    new map."""
    free = [line.split()[1] for line in run(["xmodmap", "-pke"], env).stdout.splitlines()
            if line.split()[2:] == ["="]]
    # The lowest keycodes may be reserved: the highest are taken.
    for keycode, (small, capital) in zip(reversed(free), CYRILLIC_KEYS):
        result = run(["xmodmap", "-e", f"keycode {keycode} = {small} {capital}"], env)
        if result.returncode != 0:
            raise Failure(f"xmodmap: {result.stderr.strip()}")


def start_window_manager(command, env, x):
    """The window manager, once it answers a frame request: it names itself
    on the root before it reads its first request, and a program started
    in between would not learn its frame. x: a Display of the session."""
    wm = spawn(command, env=env)
    window_manager_round_trip(x, {"the window manager": wm})
    return wm


def window_manager_round_trip(x, watch=None):
    """Until the window manager has answered a frame request on a window of
    x's: it handles its requests in order, so it has then handled every
    request that came to it before, such as another client's close
    command. Asked again at each look, as one that has only just started
    may not have read the first."""
    probe = x.create_window()

    def answers():
        if x.cardinals(probe, "_NET_FRAME_EXTENTS"):
            return True
        x.request_frame_extents(probe)
        return False

    try:
        wait(answers, "the window manager to answer a frame request", watch)
    finally:
        x.destroy(probe)


def session_bus(address):
    """A dbus-daemon of the session's kind on address: its process and the
    address it listens on."""
    daemon = spawn(["dbus-daemon", "--session", "--nofork", f"--address={address}", "--print-address"],
                   stdout=subprocess.PIPE)
    return daemon, first_line(daemon.stdout.fileno(), daemon, "dbus-daemon")


def start_program(command, env, workdir):
    """The program (its path, or a command that runs it), run in workdir;
    what it prints is kept for program_output."""
    with open(os.path.join(workdir, "program.log"), "w") as log:
        process = spawn([command] if isinstance(command, str) else command, env=env, cwd=workdir, stdout=log,
                        stderr=subprocess.STDOUT)
    process.workdir = workdir
    return process


def program_output(workdir):
    """What the program last started in workdir has printed."""
    try:
        with open(os.path.join(workdir, "program.log"), errors="replace") as log:
            return log.read().strip()
    except FileNotFoundError:
        return ""


class Session:
    """A session of the test's own: its environment, its processes (ended
    with it, the program first, the rest in the reverse of their start), an
    X server with a window manager where it has one, and the program run in
    it. A script's session adds what else it runs and watches."""

    def __init__(self, program, workdir):
        self.program = program
        self.workdir = workdir
        self.env = environment(workdir)
        self.processes = []
        self.server = None
        self.app = None
        self._x = None

    def __enter__(self):
        return self

    def __exit__(self, *error):
        self.close()

    def open_x(self, window_manager=None, screen="1280x1024", drop=(), **settings):
        """An X server and the environment on it (drop and settings as for
        environment), then window_manager (its command) once it answers."""
        self.server, display = start_x_server(screen)
        self.processes.append(self.server)
        self.env = environment(self.workdir, drop=drop, DISPLAY=display, **settings)
        if window_manager:
            self.processes.append(start_window_manager(window_manager, self.env, self.x))

    @property
    def x(self):
        """The test's own connection to the X server, made when first used:
        a test that stops the server makes none."""
        if self._x is None:
            self._x = Display(self.env["DISPLAY"])
        return self._x

    def spawn(self, args, **popen):
        """A process of the session's, in its environment and folder."""
        process = spawn(args, env=self.env, cwd=self.workdir, **popen)
        self.processes.append(process)
        return process

    @staticmethod
    def accessibility_registry():
        """Brings the AT-SPI registry up: it comes on first use, and here,
        not while a program or a screen reader looks for it."""
        import pyatspi
        pyatspi.Registry.getDesktop(0)

    def watch(self):
        """The processes whose end fails a wait: the program; a session adds its own."""
        return {"the program": self.app}

    def until(self, condition, what, ignore=(), within=WAIT):
        return wait(condition, what, self.watch(), ignore, within)

    def start(self, *arguments, **settings):
        """The program with these arguments, settings added to the session's
        environment."""
        self.app = start_program([self.program, *arguments], {**self.env, **settings}, self.workdir)
        return self.app

    def output(self):
        return program_output(self.workdir)

    def xdotool(self, *args):
        return xdotool(self.env, *args)

    def click(self, window, x, y):
        """A left click, given once the X server has processed its release:
        a window manager that holds a press with a grab until it lets it go
        on holds the release too, which the server then gives wherever the
        pointer is by that time, not where the click was."""
        self.xdotool("mousemove", "--window", window, x, y, "click", "1")
        self.until(lambda: not self.x.buttons_down(), "the X server to release the button")

    def report(self, failure):
        """A failure's report: what failed, and what the program printed."""
        print(f"FAIL: {failure}", flush=True)
        print("the program printed:", self.output() or "nothing", sep="\n", flush=True)

    def close(self):
        if self._x is not None:
            self._x.close()
            self._x = None
        kill_all([self.app, *reversed(self.processes)])


def xdotool(env, *args):
    result = run(["xdotool", *map(str, args)], env)
    if result.returncode != 0:
        raise Failure(f"xdotool {' '.join(map(str, args))}: {result.stderr.strip()}")
    return result.stdout


def windows(env, *criteria):
    """The mapped windows that xdotool search finds by criteria. A window
    that goes while xdotool looks at it ends xdotool with an X error: it
    then looks again."""
    def search():
        result = run(["xdotool", "search", "--onlyvisible", *criteria], env)
        return "X Error" not in result.stderr and result
    return [int(w) for w in wait(search, f"xdotool search {' '.join(criteria)}").stdout.split()]


# A few Xlib calls through ctypes, for what the command-line tools do not
# tell or do: a window's properties as numbers, where it is on the root
# window, a frame request, a close as a window manager sends it, and the
# destruction of a window by a client other than its own; and what a
# window shows, pixel by pixel.
_x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
_Atom = ctypes.c_ulong
_Window = ctypes.c_ulong

_x.XOpenDisplay.restype = ctypes.c_void_p
_x.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x.XDefaultRootWindow.restype = _Window
_x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x.XInternAtom.restype = _Atom
_x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_x.XGetWindowProperty.argtypes = [
    ctypes.c_void_p, _Window, _Atom, ctypes.c_long, ctypes.c_long, ctypes.c_int, _Atom,
    ctypes.POINTER(_Atom), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
_x.XFree.argtypes = [ctypes.c_void_p]
_x.XTranslateCoordinates.argtypes = [
    ctypes.c_void_p, _Window, _Window, ctypes.c_int, ctypes.c_int,
    ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(_Window)]
_x.XGetGeometry.argtypes = [
    ctypes.c_void_p, _Window, ctypes.POINTER(_Window), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint),
    ctypes.POINTER(ctypes.c_uint)]
_x.XDestroyWindow.argtypes = [ctypes.c_void_p, _Window]
_x.XCreateSimpleWindow.restype = _Window
_x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, _Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                   ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
_x.XSendEvent.argtypes = [ctypes.c_void_p, _Window, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
_x.XFlush.argtypes = [ctypes.c_void_p]
_x.XGetImage.restype = ctypes.c_void_p
_x.XGetImage.argtypes = [ctypes.c_void_p, _Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                         ctypes.c_ulong, ctypes.c_int]
_x.XDestroyImage.argtypes = [ctypes.c_void_p]
_x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x.XQueryPointer.argtypes = [
    ctypes.c_void_p, _Window, ctypes.POINTER(_Window), ctypes.POINTER(_Window), ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_uint)]


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", _Window), ("message_type", _Atom),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


class _Image(ctypes.Structure):
    """The head of Xlib's XImage, as far as its data's size."""
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int)]


_ALL_PLANES = (1 << 64) - 1
_Z_PIXMAP = 2
_CLIENT_MESSAGE = 33
_SUBSTRUCTURE_NOTIFY = 1 << 19
_SUBSTRUCTURE_REDIRECT = 1 << 20
_BUTTONS = 0x1F << 8  # Button1Mask to Button5Mask

# A request about a window that has just gone must not end the test.
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_ignore_errors = _ERROR_HANDLER(lambda display, event: 0)
_x.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
_x.XSetErrorHandler(_ignore_errors)


def _colours(pixels):
    """32-bit pixels, least significant byte first, without their top byte."""
    colours = bytearray(pixels)
    colours[3::4] = bytes(len(colours) // 4)
    return colours


class Display:
    """A connection to an X server, as a client of its own."""

    def __init__(self, name):
        self._d = _x.XOpenDisplay(name.encode())
        if not self._d:
            raise Failure(f"cannot open display {name}")
        self.root = _x.XDefaultRootWindow(self._d)

    def __enter__(self):
        return self

    def __exit__(self, *error):
        self.close()

    def close(self):
        _x.XCloseDisplay(self._d)

    def atom(self, name):
        return _x.XInternAtom(self._d, name.encode(), 0)

    def cardinals(self, window, name, type_name="CARDINAL"):
        """A 32-bit property as a list of numbers; empty when it is not set."""
        actual, fmt, count, after = _Atom(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        status = _x.XGetWindowProperty(self._d, window, self.atom(name), 0, 1 << 20, 0, self.atom(type_name),
                                       ctypes.byref(actual), ctypes.byref(fmt), ctypes.byref(count),
                                       ctypes.byref(after), ctypes.byref(data))
        if status != 0 or not data.value:
            return []
        try:
            if fmt.value != 32:
                return []
            # Xlib hands 32-bit items as longs.
            return list(ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[:count.value])
        finally:
            _x.XFree(data)

    def window_ids(self, window, name):
        return self.cardinals(window, name, "WINDOW")

    def origin(self, window):
        """The window's top left on the root window."""
        x, y, child = ctypes.c_int(), ctypes.c_int(), _Window()
        _x.XTranslateCoordinates(self._d, window, self.root, 0, 0, ctypes.byref(x), ctypes.byref(y),
                                 ctypes.byref(child))
        return x.value, y.value

    def size(self, window):
        root, x, y = _Window(), ctypes.c_int(), ctypes.c_int()
        w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        _x.XGetGeometry(self._d, window, ctypes.byref(root), ctypes.byref(x), ctypes.byref(y), ctypes.byref(w),
                        ctypes.byref(h), ctypes.byref(border), ctypes.byref(depth))
        return w.value, h.value

    def frame(self, window):
        """The whole window as the window manager frames it: x, y, width,
        height, from the client's place and the frame it reports."""
        x, y = self.origin(window)
        w, h = self.size(window)
        left, right, top, bottom = self.cardinals(window, "_NET_FRAME_EXTENTS") or [0, 0, 0, 0]
        return x - left, y - top, w + left + right, h + top + bottom

    def pixels(self, window, x, y, width, height):
        """What the window shows in the rectangle, as the X server holds it
        (bytes, row by row); None when the server gives no image."""
        image = _x.XGetImage(self._d, window, x, y, width, height, _ALL_PLANES, _Z_PIXMAP)
        if not image:
            return None
        try:
            head = _Image.from_address(image)
            return ctypes.string_at(head.data, head.bytes_per_line * head.height)
        finally:
            _x.XDestroyImage(image)

    def buttons_down(self):
        """Whether the X server holds a pointer button down: a press whose
        release it has not processed yet (a window manager's grab can hold
        the release back)."""
        root, child = _Window(), _Window()
        root_x, root_y, x, y, mask = ctypes.c_int(), ctypes.c_int(), ctypes.c_int(), ctypes.c_int(), ctypes.c_uint()
        _x.XQueryPointer(self._d, self.root, ctypes.byref(root), ctypes.byref(child), ctypes.byref(root_x),
                         ctypes.byref(root_y), ctypes.byref(x), ctypes.byref(y), ctypes.byref(mask))
        return bool(mask.value & _BUTTONS)

    def _shown_and_own(self, window):
        """The window's place and size, and the colours of the screen and of
        the window over the part of it on the screen (None for either when
        there is no image), and that part's width."""
        x, y = self.origin(window)
        w, h = self.size(window)
        sw, sh = self.size(self.root)
        left, top = max(x, 0), max(y, 0)
        right, bottom = min(x + w, sw), min(y + h, sh)
        if right <= left or bottom <= top:
            return (x, y, w, h), None, None, 0
        own = self.pixels(window, left - x, top - y, right - left, bottom - top)
        shown = self.pixels(self.root, left, top, right - left, bottom - top)
        # Only the colours count: a window of 32 bits may differ from the
        # screen in its alpha byte.
        return (x, y, w, h), shown and _colours(shown), own and _colours(own), right - left

    def on_screen(self, window):
        """Whether the screen shows what the window holds, at its place: the
        window is mapped, the window manager (and a compositor) has put it
        there, and nothing covers it. The part off the screen is left out."""
        _, shown, own, _ = self._shown_and_own(window)
        return own is not None and shown is not None and own == shown

    def screen_difference(self, window):
        """For a report: where the screen differs from what the window holds."""
        (x, y, w, h), shown, own, width = self._shown_and_own(window)
        where = f"window at {x},{y}, {w}x{h}"
        if own is None or shown is None:
            return where + ", no image of the window or of the screen there"
        differ = [i // 4 for i in range(0, len(own), 4) if own[i:i + 3] != shown[i:i + 3]]
        if not differ:
            return where + ", the same pixels"
        xs, ys = [i % width for i in differ], [i // width for i in differ]
        first = differ[0] * 4
        return (where + f", {len(differ)} pixels differ, within x {min(xs)}..{max(xs)}, y {min(ys)}..{max(ys)};"
                f" the first is {own[first:first + 3].hex()} in the window, {shown[first:first + 3].hex()} on screen")

    def create_window(self):
        """A small window of this client's, never mapped."""
        window = _x.XCreateSimpleWindow(self._d, self.root, 0, 0, 10, 10, 0, 0, 0)
        _x.XSync(self._d, 0)
        return window

    def _send(self, to, window, message_type, data, mask):
        event = _Event()
        event.xclient.type = _CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.message_type = self.atom(message_type)
        event.xclient.format = 32
        for i, value in enumerate(data):
            event.xclient.data[i] = value
        _x.XSendEvent(self._d, to, 0, mask, ctypes.byref(event))
        _x.XFlush(self._d)

    def request_frame_extents(self, window):
        """Asks the window manager which frame it would give the window: it
        answers with the window's _NET_FRAME_EXTENTS."""
        self._send(self.root, window, "_NET_REQUEST_FRAME_EXTENTS", [],
                   _SUBSTRUCTURE_NOTIFY | _SUBSTRUCTURE_REDIRECT)

    def iconify(self, window):
        """What a pager sends to minimise a window (ICCCM's WM_CHANGE_STATE)."""
        iconic_state = 3
        self._send(self.root, window, "WM_CHANGE_STATE", [iconic_state],
                   _SUBSTRUCTURE_NOTIFY | _SUBSTRUCTURE_REDIRECT)

    def maximise(self, window):
        """What a pager or a window manager's key sends to maximise a window
        (_NET_WM_STATE, add both directions, from a pager)."""
        add, from_pager = 1, 2
        self._send(self.root, window, "_NET_WM_STATE",
                   [add, self.atom("_NET_WM_STATE_MAXIMIZED_VERT"), self.atom("_NET_WM_STATE_MAXIMIZED_HORZ"),
                    from_pager], _SUBSTRUCTURE_NOTIFY | _SUBSTRUCTURE_REDIRECT)

    def delete_window(self, window):
        """What a window manager sends for the title bar's close button."""
        self._send(window, window, "WM_PROTOCOLS", [self.atom("WM_DELETE_WINDOW")], 0)

    def destroy(self, window):
        _x.XDestroyWindow(self._d, window)
        _x.XSync(self._d, 0)
