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
#include "xobserver.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Bench::monotonicNs;
using Bench::XObserver;

// Long enough for a window under callgrind on a busy machine.
constexpr long long WindowTimeoutNs = 120'000'000'000LL;
// Settled: less than this CPU time over the quiet period.
constexpr long long QuietCpuNs = 500'000;
constexpr long long QuietNs = 100'000'000;
constexpr long long SettleTimeoutNs = 60'000'000'000LL;
constexpr long long WakeupWindowNs = 500'000'000;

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

// Until the program has used next to no CPU for a while; X events are read
// meanwhile.
void settle(XObserver &x)
{
    const long long deadline = monotonicNs() + SettleTimeoutNs;
    long long since = monotonicNs(), cpu = cpuNs(x.child());
    while (monotonicNs() < deadline) {
        x.pump(10'000'000, [] { return false; }, false);
        const long long now = monotonicNs(), used = cpuNs(x.child());
        if (used - cpu > QuietCpuNs) {
            since = now;
            cpu = used;
        } else if (now - since >= QuietNs) {
            return;
        }
    }
    x.fail("the program did not settle");
}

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

// The pupil's hands: the pointer and the keyboard, by XTEST.
class Pupil
{
public:
    explicit Pupil(XObserver &x) : m_x(x), m_display(x.display())
    {
        int event, error, major, minor;
        if (!XTestQueryExtension(m_display, &event, &error, &major, &minor))
            x.fail("the X server has no XTEST extension");
    }

    // A point of the client area of a window whose client area, `height`
    // high, is at its bottom (a menu bar may be above it), on the screen.
    std::pair<int, int> onScreen(Window window, int x, int y, int height)
    {
        int sx, sy, w, h;
        geometry(window, &sx, &sy, &w, &h);
        return {sx + x, sy + h - height + y};
    }

    void geometry(Window window, int *x, int *y, int *w, int *h)
    {
        Window rootReturn, child;
        int wx, wy;
        unsigned uw, uh, border, depth;
        XGetGeometry(m_display, window, &rootReturn, &wx, &wy, &uw, &uh, &border, &depth);
        XTranslateCoordinates(m_display, window, m_x.root(), 0, 0, x, y, &child);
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

private:
    XObserver &m_x;
    Display *m_display;
};

// Plays a walk's steps on the program's newest window.
class Walk
{
public:
    // measuredStep: the step that callgrind counts ("" for none).
    Walk(XObserver &x, std::string measuredStep) : m_x(x), m_pupil(x), m_measuredStep(std::move(measuredStep)) {}

    // Plays one line; returns whether the walk ends there.
    bool play(const std::string &line)
    {
        std::istringstream in(line);
        std::string verb;
        if (!(in >> verb) || verb[0] == '#')
            return false;
        if (verb == "click")
            return click(in, line);
        if (verb == "choose")
            return choose(in, line);
        if (verb == "key")
            return key(in, line);
        m_x.fail("an unknown step: " + line);
    }

private:
    bool click(std::istringstream &in, const std::string &line)
    {
        int px, py, height;
        std::string then;
        if (!(in >> px >> py >> height))
            m_x.fail("a bad step: " + line);
        in >> then;
        const auto [sx, sy] = m_pupil.onScreen(m_x.current(), px, py, height);
        // Whatever the pointer's arrival redraws is drawn before the click.
        return act(then, [&] { m_pupil.move(sx, sy); }, [&] { m_pupil.click(); });
    }

    bool choose(std::istringstream &in, const std::string &line)
    {
        int px, py, height, row = 0;
        if (!(in >> px >> py >> height >> row) || (row != 0 && row != 1))
            m_x.fail("a bad step: " + line);
        const auto [sx, sy] = m_pupil.onScreen(m_x.current(), px, py, height);
        m_pupil.move(sx, sy);
        const long long seq = m_x.seq();
        m_pupil.click();
        const Window popup = m_x.waitFrame(seq, true, WindowTimeoutNs).window;
        int dx, dy, dw, dh;
        m_pupil.geometry(popup, &dx, &dy, &dw, &dh);
        m_pupil.move(dx + dw / 2, dy + dh * (2 * row + 1) / 4);
        m_pupil.click();
        m_x.waitUnmapped(popup, WindowTimeoutNs);
        return false;
    }

    bool key(std::istringstream &in, const std::string &line)
    {
        std::string keysym, then;
        if (!(in >> keysym))
            m_x.fail("a bad step: " + line);
        in >> then;
        const KeySym sym = XStringToKeysym(keysym.c_str());
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(m_x.display(), sym);
        if (!code)
            m_x.fail("no such key: " + keysym);
        const Window window = m_x.current();
        return act(then, [&] { m_pupil.focus(window); }, [&] { m_pupil.key(code); });
    }

    // A step: what comes before its click or key (the pointer's arrival, the
    // focus), the program left to settle if the step is timed, then the
    // click or key and the next window's first frame. Returns whether the
    // walk ends here: at the step callgrind counts.
    bool act(const std::string &then, const std::function<void()> &before, const std::function<void()> &input)
    {
        const bool timed = !then.empty() && then != "-";
        // Switched on before the pointer arrives, so that no hint shown
        // meanwhile can be the first flush counted.
        const bool measured = timed && then == m_measuredStep;
        if (measured && !instrumentationOn(m_x.child()))
            m_x.fail("callgrind_control failed");
        before();
        if (timed)
            settle(m_x);
        const long long seq = m_x.seq();
        const long long start = monotonicNs();
        input();
        if (!then.empty()) {
            const long long frame = m_x.waitFrame(seq, false, WindowTimeoutNs).frameNs;
            if (timed)
                report(then, frame - start);
        }
        return measured;
    }

    XObserver &m_x;
    Pupil m_pupil;
    std::string m_measuredStep;
};

struct Arguments {
    std::string callgrindStep, callgrindFile;
    const char *walk = nullptr;
    std::vector<std::string> command; // under valgrind with --callgrind
};

Arguments parse(int argc, char **argv)
{
    Arguments a;
    int first = 1;
    if (argc > 3 && std::strcmp(argv[1], "--callgrind") == 0) {
        a.callgrindStep = argv[2];
        a.callgrindFile = argv[3];
        first = 4;
    }
    if (argc < first + 2) {
        std::fprintf(stderr, "usage: bench_handover [--callgrind STEP FILE] WALK COMMAND [ARGUMENTS...]\n");
        std::exit(2);
    }
    a.walk = argv[first];
    if (!a.callgrindStep.empty()) {
        a.command = {"valgrind", "--tool=callgrind", "--instr-atstart=no", "--dump-before=QBackingStore::flush*",
                     "--callgrind-out-file=" + a.callgrindFile};
    }
    for (int i = first + 1; i < argc; ++i)
        a.command.emplace_back(argv[i]);
    return a;
}

// The intro: its first frame, the time until the program settles, and the
// program's wake-ups in the half second after that (unless counted by
// callgrind, which runs the program's code slowly).
void intro(XObserver &x, bool countWakeups)
{
    const long long introNs = x.waitFrame(0, false, WindowTimeoutNs).frameNs;
    report("intro_frame_ns", introNs - x.startNs());
    settle(x);
    const long long idle = monotonicNs();
    report("intro_idle_ns", idle - introNs);
    if (countWakeups) {
        const long long before = wakeups(x.child());
        while (monotonicNs() - idle < WakeupWindowNs)
            usleep(10000);
        report("intro_wakeups", wakeups(x.child()) - before);
    }
}

} // namespace

int main(int argc, char **argv)
{
    Arguments a = parse(argc, argv);
    std::ifstream steps(a.walk);
    XObserver x("bench_handover");
    if (!steps)
        x.fail("cannot read the walk");
    Walk walk(x, a.callgrindStep);

    std::vector<char *> command;
    for (std::string &arg : a.command)
        command.push_back(arg.data());
    command.push_back(nullptr);
    x.start(command.data());
    intro(x, a.callgrindStep.empty());

    std::string line;
    while (std::getline(steps, line)) {
        if (walk.play(line))
            break;
    }
    x.stop();
    report("done", 1);
    return 0;
}
