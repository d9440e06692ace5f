// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// An X client that times hand-overs as a pupil sees them: it starts a
// program, waits for its first window's first frame, then plays a walk of
// clicks and keys by XTEST and times each named step from just before its
// click or key to the first XDamage report on the window it brings up.
//
// Usage: bench_handover [--callgrind STEP FILE] WALK COMMAND [ARGUMENTS...]
// A walk has one step a line ('#' starts a comment):
//   click X Y H [NAME|-]  a left click at (X, Y) of the client area, H high,
//                         at the bottom of the program's newest window
//   key KEYSYM [NAME|-]   a key, with the input focus on that window
//   choose X Y H ROW      a click on a list there, then on row ROW (of two)
//                         of the drop-down it opens
// NAME times the step to the first frame of the next window mapped after it
// and reports "NAME ns"; '-' waits for that window untimed. Before a timed
// click or key the program is left to settle (no CPU for a while), so what
// it does in idle time is done before the pupil acts.
// Also reports "intro_frame_ns" (from the exec), "intro_idle_ns" (from that
// frame until the program settled) and "intro_wakeups" (its threads' wake-ups
// in the half second after that). With --callgrind, the program runs under
// callgrind (its profile to FILE) with instrumentation off: it is switched
// on (callgrind_control) just before STEP, and the program is ended at
// STEP's frame.

#include "clock.h"
#include "xwindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Bench::monotonicNs;

// Long enough for a window under callgrind on a busy machine.
constexpr long long WindowTimeoutNs = 120'000'000'000LL;
// Settled: less than this CPU time over the quiet period.
constexpr long long QuietCpuNs = 500'000;
constexpr long long QuietNs = 100'000'000;
constexpr long long SettleTimeoutNs = 60'000'000'000LL;
constexpr long long WakeupWindowNs = 500'000'000;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "bench_handover: %s\n", what);
    std::exit(1);
}

using Bench::ignoreError;

// The sum over the process's threads of a figure of /proc/PID/task/*/FILE.
long long perThread(pid_t pid, const char *file, const std::function<long long(std::ifstream &)> &read)
{
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    long long sum = 0;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d)) {
            if (e->d_name[0] == '.')
                continue;
            std::ifstream in(dir + "/" + e->d_name + "/" + file);
            sum += read(in);
        }
        closedir(d);
    }
    return sum;
}

long long cpuNs(pid_t pid)
{
    return perThread(pid, "schedstat", [](std::ifstream &in) {
        long long ns = 0;
        in >> ns;
        return ns;
    });
}

long long wakeups(pid_t pid)
{
    return perThread(pid, "status", [](std::ifstream &in) {
        long long n = 0;
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                n += std::atoll(line.c_str() + line.find(':') + 1);
        }
        return n;
    });
}

struct Win {
    Damage damage = None;
    bool overrideRedirect = false;
    bool mapped = false;
    long long mappedSeq = 0; // order of maps, 0: never mapped
    long long frameNs = 0;   // the first damage since its last map
};

class Observer
{
public:
    explicit Observer(Display *display) : m_display(display), m_root(DefaultRootWindow(display))
    {
        if (!XDamageQueryExtension(display, &m_damageEvent, &m_damageError))
            fail("the X server has no DAMAGE extension");
        int event, error, major, minor;
        if (!XTestQueryExtension(display, &event, &error, &major, &minor))
            fail("the X server has no XTEST extension");
        XSetErrorHandler(ignoreError);
        XSelectInput(display, m_root, SubstructureNotifyMask);
        // The selection is in force before the program can create anything.
        XSync(display, False);
    }

    void start(char **command)
    {
        m_startNs = monotonicNs();
        m_child = fork();
        if (m_child == 0) {
            close(ConnectionNumber(m_display));
            execvp(command[0], command);
            _exit(127);
        }
        if (m_child < 0)
            fail("cannot fork");
    }

    void stop()
    {
        if (m_child > 0) {
            kill(m_child, SIGKILL);
            waitpid(m_child, nullptr, 0);
        }
    }

    pid_t child() const { return m_child; }
    long long startNs() const { return m_startNs; }
    long long seq() const { return m_seq; }

    // The first frame of a window of the program mapped after the map
    // numbered `after`: of a top-level window, or of a drop-down.
    std::pair<Window, long long> waitFrame(long long after, bool overrideRedirect)
    {
        Window found = None;
        long long ns = 0;
        pump(WindowTimeoutNs, [&] {
            for (const auto &[window, w] : m_windows) {
                if (w.mapped && w.mappedSeq > after && w.frameNs && w.overrideRedirect == overrideRedirect) {
                    found = window;
                    ns = w.frameNs;
                    return true;
                }
            }
            return false;
        });
        if (found == None)
            fail("no window came up in time");
        return {found, ns};
    }

    void waitUnmapped(Window window)
    {
        pump(WindowTimeoutNs, [&] { return !m_windows.count(window) || !m_windows[window].mapped; });
    }

    // The program's newest top-level window still on screen.
    Window current() const
    {
        Window newest = None;
        long long seq = 0;
        for (const auto &[window, w] : m_windows) {
            if (w.mapped && !w.overrideRedirect && w.mappedSeq > seq) {
                newest = window;
                seq = w.mappedSeq;
            }
        }
        if (newest == None)
            fail("the program has no window on screen");
        return newest;
    }

    // Until the program has used next to no CPU for a while; X events are
    // read meanwhile.
    void settle()
    {
        const long long deadline = monotonicNs() + SettleTimeoutNs;
        long long since = monotonicNs(), cpu = cpuNs(m_child);
        while (monotonicNs() < deadline) {
            pump(10'000'000, [] { return false; }, false);
            const long long now = monotonicNs(), used = cpuNs(m_child);
            if (used - cpu > QuietCpuNs) {
                since = now;
                cpu = used;
            } else if (now - since >= QuietNs) {
                return;
            }
        }
        fail("the program did not settle");
    }

    // A point of the client area of a window whose client area, `height`
    // high, is at its bottom (a menu bar may be above it), on the screen.
    std::pair<int, int> onScreen(Window window, int x, int y, int height)
    {
        Window rootReturn, child;
        int wx, wy, sx, sy;
        unsigned w, h, border, depth;
        XGetGeometry(m_display, window, &rootReturn, &wx, &wy, &w, &h, &border, &depth);
        XTranslateCoordinates(m_display, window, m_root, 0, 0, &sx, &sy, &child);
        return {sx + x, sy + int(h) - height + y};
    }

    void geometry(Window window, int *x, int *y, int *w, int *h)
    {
        Window rootReturn, child;
        int wx, wy;
        unsigned uw, uh, border, depth;
        XGetGeometry(m_display, window, &rootReturn, &wx, &wy, &uw, &uh, &border, &depth);
        XTranslateCoordinates(m_display, window, m_root, 0, 0, x, y, &child);
        *w = int(uw);
        *h = int(uh);
    }

    void move(int x, int y)
    {
        XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
        XSync(m_display, False);
    }

    void click()
    {
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        XFlush(m_display);
    }

    void focus(Window window)
    {
        XSetInputFocus(m_display, window, RevertToPointerRoot, CurrentTime);
        XSync(m_display, False);
    }

    void key(KeyCode code)
    {
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        XFlush(m_display);
    }

    Display *display() const { return m_display; }

private:
    // Reads X events until `done` or `forNs` passed; a program that ended
    // is a failure unless the caller only waits.
    void pump(long long forNs, const std::function<bool()> &done, bool mustLive = true)
    {
        const long long deadline = monotonicNs() + forNs;
        while (!done()) {
            if (!XPending(m_display)) {
                const long long left = (deadline - monotonicNs()) / 1000000;
                if (left <= 0)
                    return;
                pollfd p{ConnectionNumber(m_display), POLLIN, 0};
                const int ready = poll(&p, 1, int(left < 100 ? left : 100));
                if (ready < 0 && errno != EINTR)
                    fail("poll");
                if (ready <= 0) {
                    if (mustLive && waitpid(m_child, nullptr, WNOHANG) == m_child) {
                        m_child = 0;
                        fail("the program ended");
                    }
                    continue;
                }
            }
            XEvent event;
            XNextEvent(m_display, &event);
            handle(event, monotonicNs());
        }
    }

    void handle(const XEvent &event, long long now)
    {
        if (event.type == CreateNotify) {
            const XCreateWindowEvent &e = event.xcreatewindow;
            if (e.parent != m_root)
                return;
            // A damage object and a watch on its map from its creation, so
            // that no drawing after its map can come before them.
            XSelectInput(m_display, e.window, StructureNotifyMask);
            Win &w = m_windows[e.window];
            w.overrideRedirect = e.override_redirect;
            w.damage = XDamageCreate(m_display, e.window, XDamageReportNonEmpty);
        } else if (event.type == MapNotify) {
            // The same map comes twice, to the root's watch and the window's.
            auto it = m_windows.find(event.xmap.window);
            if (it == m_windows.end() || it->second.mapped
                || !(it->second.overrideRedirect || Bench::ownedBy(m_display, event.xmap.window, m_child)))
                return;
            it->second.mapped = true;
            it->second.mappedSeq = ++m_seq;
            it->second.frameNs = 0;
        } else if (event.type == UnmapNotify) {
            if (auto it = m_windows.find(event.xunmap.window); it != m_windows.end())
                it->second.mapped = false;
        } else if (event.type == DestroyNotify) {
            m_windows.erase(event.xdestroywindow.window);
        } else if (event.type == m_damageEvent + XDamageNotify) {
            const auto &e = reinterpret_cast<const XDamageNotifyEvent &>(event);
            if (auto it = m_windows.find(e.drawable); it != m_windows.end() && it->second.mapped && !it->second.frameNs)
                it->second.frameNs = now;
            XDamageSubtract(m_display, e.damage, None, None);
        }
    }

    Display *m_display;
    Window m_root;
    int m_damageEvent = 0, m_damageError = 0;
    pid_t m_child = 0;
    long long m_startNs = 0;
    long long m_seq = 0;
    std::map<Window, Win> m_windows;
};

void report(const std::string &name, long long value)
{
    std::printf("%s %lld\n", name.c_str(), value);
    std::fflush(stdout);
}

// Through vgdb, which wakes the program where it waits.
bool instrumentationOn(pid_t pid)
{
    const pid_t p = fork();
    if (p == 0) {
        const std::string target = std::to_string(pid);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execlp("callgrind_control", "callgrind_control", "--instr=on", target.c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    return p > 0 && waitpid(p, &status, 0) == p && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    std::string callgrindStep, callgrindFile;
    int first = 1;
    if (argc > 3 && std::strcmp(argv[1], "--callgrind") == 0) {
        callgrindStep = argv[2];
        callgrindFile = argv[3];
        first = 4;
    }
    if (argc < first + 2) {
        std::fprintf(stderr, "usage: bench_handover [--callgrind STEP FILE] WALK COMMAND [ARGUMENTS...]\n");
        return 2;
    }
    std::ifstream walk(argv[first]);
    if (!walk)
        fail("cannot read the walk");
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        fail("cannot open the display");
    Observer x(display);

    std::vector<std::string> command;
    if (!callgrindStep.empty()) {
        command = {"valgrind", "--tool=callgrind", "--instr-atstart=no", "--dump-before=QBackingStore::flush*",
                   "--callgrind-out-file=" + callgrindFile};
    }
    for (int i = first + 1; i < argc; ++i)
        command.push_back(argv[i]);
    std::vector<char *> args;
    for (std::string &a : command)
        args.push_back(a.data());
    args.push_back(nullptr);

    x.start(args.data());
    const long long introNs = x.waitFrame(0, false).second;
    report("intro_frame_ns", introNs - x.startNs());
    x.settle();
    const long long idle = monotonicNs();
    report("intro_idle_ns", idle - introNs);
    if (callgrindStep.empty()) {
        const long long before = wakeups(x.child());
        while (monotonicNs() - idle < WakeupWindowNs)
            usleep(10000);
        report("intro_wakeups", wakeups(x.child()) - before);
    }

    // A step: what comes before its click or key (the pointer's arrival, the
    // focus), the program left to settle if the step is timed, then the
    // click or key and the next window's first frame. Returns whether the
    // walk ends here.
    auto act = [&](const std::string &then, const std::function<void()> &before,
                   const std::function<void()> &input) {
        const bool timed = !then.empty() && then != "-";
        // Switched on before the pointer arrives, so that no hint shown
        // meanwhile can be the first flush counted.
        const bool measured = timed && then == callgrindStep;
        if (measured) {
            if (!instrumentationOn(x.child()))
                fail("callgrind_control failed");
        }
        before();
        if (timed)
            x.settle();
        const long long seq = x.seq();
        const long long start = monotonicNs();
        input();
        if (!then.empty()) {
            const long long frame = x.waitFrame(seq, false).second;
            if (then != "-")
                report(then, frame - start);
        }
        return measured;
    };

    std::string line;
    bool ended = false;
    while (!ended && std::getline(walk, line)) {
        std::istringstream in(line);
        std::string verb, then;
        if (!(in >> verb) || verb[0] == '#')
            continue;
        const Window window = x.current();
        if (verb == "click" || verb == "choose") {
            int px, py, height, row = 0;
            if (!(in >> px >> py >> height) || (verb == "choose" && !(in >> row && (row == 0 || row == 1))))
                fail(("a bad step: " + line).c_str());
            const auto [sx, sy] = x.onScreen(window, px, py, height);
            if (verb == "choose") {
                x.move(sx, sy);
                const long long seq = x.seq();
                x.click();
                const Window popup = x.waitFrame(seq, true).first;
                int dx, dy, dw, dh;
                x.geometry(popup, &dx, &dy, &dw, &dh);
                x.move(dx + dw / 2, dy + dh * (2 * row + 1) / 4);
                x.click();
                x.waitUnmapped(popup);
                continue;
            }
            in >> then;
            // Whatever the pointer's arrival redraws is drawn before the click.
            ended = act(then, [&] { x.move(sx, sy); }, [&] { x.click(); });
        } else if (verb == "key") {
            std::string keysym;
            if (!(in >> keysym))
                fail(("a bad step: " + line).c_str());
            in >> then;
            const KeySym sym = XStringToKeysym(keysym.c_str());
            const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
            if (!code)
                fail(("no such key: " + keysym).c_str());
            ended = act(then, [&] { x.focus(window); }, [&] { x.key(code); });
        } else {
            fail(("an unknown step: " + line).c_str());
        }
    }
    x.stop();
    report("done", 1);
    return 0;
}
