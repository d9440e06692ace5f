// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmark's driver: times the installed program's start-up and its
// hand-overs against bare Qt programs' from outside both (through the
// observers), alternately; counts their instructions; runs the reader
// benchmark; and prints one table of medians with their min and max, beside
// the goals.
// Plain POSIX, so that nothing of Qt runs in the process that keeps time.

#include "clock.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. spawn() copies the array for each child instead of
// changing it.
extern char **environ;

namespace {

using Bench::monotonicNs;

// Filled in by main() before the first measurement and only read after that, so the measuring
// functions take their paths and counts from the global instead of from parameters.
struct Options {
    int runs = 25;
    int handOverRuns = 30; // the worst of 30 is a goal
    // Directory of this executable, without a trailing slash; the observers, the bare programs and
    // the walks are looked up in it through bin().
    std::string binDir;
    // Receives one log per kind of run, callgrind's output and, if needed, the runtime directory.
    std::string workDir;
    std::string program; // the program as installed
    bool instructions = true;
    bool handOverOnly = false;
};

// The default argument of alternate() reads this at each call, so it sees the value given with
// --runs.
Options g_options;

// Long enough for a start-up under callgrind on a busy machine.
constexpr int ChildTimeoutMs = 180000;
// QBENCHMARK's measurements of each reader row, of which the median counts.
constexpr int ReaderMedianOf = 7;

// What one child printed ("name value" lines) and how it ended.
struct Child {
    // A multimap, because a child may report the same name many times, one line per sample;
    // samples() collects them all, while value() is for names reported once.
    std::multimap<std::string, long long> values;
    long long startNs = 0;
    long maxRssKb = 0;
    // Stays false on every early return from spawn(), so a child that could not be started looks
    // the same as one that failed.
    bool ok = false;

    // Nothing is returned for a name the child never printed, which keeps a missing figure apart
    // from a measured 0.
    std::optional<long long> value(const std::string &name) const
    {
        auto it = values.find(name);
        return it == values.end() ? std::nullopt : std::optional(it->second);
    }
};

// Log of the latest child. failed() quotes it, so a failure has to be reported before the next
// spawn() overwrites the path.
std::string g_lastLog;

// The environment, with QT_QPA_PLATFORM set to platform.
std::vector<std::string> environmentFor(const std::string &platform)
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0)
            env.emplace_back(*e);
    }
    env.push_back("QT_QPA_PLATFORM=" + platform);
    return env;
}

std::vector<char *> pointers(std::vector<std::string> &strings)
{
    std::vector<char *> p;
    for (std::string &s : strings)
        p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// What the child writes to fd until it closes it; a child that hangs past
// the deadline is killed.
std::string readUntilClosed(int fd, pid_t pid, long long deadlineNs)
{
    std::string text;
    char buf[4096];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const long long left = (deadlineNs - monotonicNs()) / 1000000;
        const int ready = left > 0 ? poll(&p, 1, int(left)) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            kill(pid, SIGKILL);
            break;
        }
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0)
            text.append(buf, size_t(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    return text;
}

// "name value" lines.
std::multimap<std::string, long long> parseReport(const std::string &text)
{
    std::multimap<std::string, long long> values;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        const size_t space = line.rfind(' ');
        if (space != std::string::npos)
            values.emplace(line.substr(0, space), std::atoll(line.c_str() + space + 1));
    }
    return values;
}

// Runs a child on the platform, its stderr to WORK/log.log, and reads its report.
Child spawn(const std::vector<std::string> &args, const std::string &platform, const std::string &log)
{
    Child child;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        std::perror("pipe2");
        return child;
    }
    std::vector<std::string> env = environmentFor(platform), argsCopy = args;
    const std::vector<char *> envp = pointers(env), argv = pointers(argsCopy);

    g_lastLog = g_options.workDir + "/" + log + ".log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, g_lastLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    pid_t pid = 0;
    // The process start: taken just before the fork, in the parent.
    child.startNs = monotonicNs();
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(rc));
        close(out[0]);
        return child;
    }
    const std::string text = readUntilClosed(out[0], pid, child.startNs + ChildTimeoutMs * 1000000LL);
    close(out[0]);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    child.maxRssKb = usage.ru_maxrss;
    child.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    child.values = parseReport(text);
    return child;
}

// Does not return. Callers rely on that: they dereference their optionals right after the check
// that leads here.
void failed(const std::string &what)
{
    std::fprintf(stderr, "%s failed; its messages are in %s\n", what.c_str(), g_lastLog.c_str());
    std::exit(1);
}

std::string bin(const char *name)
{
    return g_options.binDir + "/" + name;
}

struct Stats {
    double median = NAN, min = NAN, max = NAN;
    size_t n = 0;
};

// Takes a copy, because sorting the caller's vector would destroy the run order by which ratios()
// pairs its samples. With no samples the figures stay NaN, for which no goal holds.
Stats stats(std::vector<double> v)
{
    Stats s;
    s.n = v.size();
    if (v.empty())
        return s;
    std::sort(v.begin(), v.end());
    s.min = v.front();
    s.max = v.back();
    const size_t h = v.size() / 2;
    // For an even count the two middle values are averaged: {1, 2, 4, 10} has h = 2 and gives (2 +
    // 4) / 2 = 3. For an odd count v[h] is the middle one.
    s.median = v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
    return s;
}

// Divides sample by sample, so both vectors must be in the order of measurement; a surplus in the
// longer one is ignored.
std::vector<double> ratios(const std::vector<double> &a, const std::vector<double> &b)
{
    std::vector<double> r;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        r.push_back(a[i] / b[i]);
    return r;
}

// Pads by characters, not bytes: the labels hold Cyrillic and arrows.
std::string pad(const std::string &s, size_t width)
{
    size_t chars = 0;
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx. Leaving them out counts
    // "→", three bytes long, as one.
    for (unsigned char c : s)
        chars += (c & 0xC0) != 0x80;
    return chars >= width ? s : s + std::string(width - chars, ' ');
}

enum class Unit { Ms, MB, Ratio, Millions, Count };

// Each unit fixes the scale its values come in: Ms takes nanoseconds, MB takes kilobytes, Millions
// takes a plain count. So 12,340,000 as Ms prints "12.34 ms", and 51,200 as MB prints "50.0 MB".
std::string format(double v, Unit unit)
{
    char buf[64];
    switch (unit) {
    case Unit::Ms: std::snprintf(buf, sizeof buf, "%.2f ms", v / 1e6); break;
    case Unit::MB: std::snprintf(buf, sizeof buf, "%.1f MB", v / 1024.0); break;
    case Unit::Ratio: std::snprintf(buf, sizeof buf, "%.2f ×", v); break;
    case Unit::Millions: std::snprintf(buf, sizeof buf, "%.1f M", v / 1e6); break;
    case Unit::Count: std::snprintf(buf, sizeof buf, "%.0f", v); break;
    }
    return buf;
}


// A goal: the bound that a figure's median is held to. Each is written once,
// here, and its text beside the figure is made from it.
struct Goal {
    double limit;
    Unit unit;
    bool strict = false; // "<" rather than "≤"

    // Compares the unrounded value: a ratio of 1.154 prints as "1.15 ×" and yet misses a limit of
    // 1.15. NaN fails either comparison.
    bool holds(double v) const { return strict ? v < limit : v <= limit; }
    // The limit passes through format(), so it must be in the same raw scale as the figure it
    // bounds.
    std::string text() const { return (strict ? "< " : "≤ ") + format(limit, unit); }
};

namespace Goals {
// The intro on screen and drawn, from outside the installed program.
constexpr Goal FirstFrame{1.15, Unit::Ratio};
// Applied to the count up to the first frame only; the count up to waiting for input is shown
// without a goal.
constexpr Goal Instructions{1.2, Unit::Ratio};
// Held against the median of the paired peak ratios, on each platform measured.
constexpr Goal PeakRss{1.2, Unit::Ratio};
// A hand-over against the bare program's, each from the click to the new
// window's first frame: the medians, and the worst runs of each.
constexpr Goal HandOver{1.0, Unit::Ratio};
constexpr Goal HandOverWorst{1.5, Unit::Ratio};
// Looser than the start-up's bound: the hand-over may take twice the bare program's instructions.
constexpr Goal HandOverInstructions{2.0, Unit::Ratio};
// No timer left running once the program is idle.
constexpr Goal IdleWakeups{0, Unit::Count};
// Reading with rtf::read may take at most half the time of setHtml on the same content.
constexpr Goal Reader{0.5, Unit::Ratio};
} // namespace Goals

// One printed line. Without a goal the last column stays empty; with one, the median alone decides
// between "holds" and "MISSED".
struct Row {
    std::string label;
    Stats stats;
    Unit unit;
    std::optional<Goal> goal;
};

struct Section {
    std::string heading;
    std::vector<Row> rows;

    void add(const std::string &label, const Stats &s, Unit unit, std::optional<Goal> goal = std::nullopt)
    {
        rows.push_back({label, s, unit, goal});
    }
};

constexpr size_t LabelWidth = 54;
constexpr size_t NumberWidth = 11;

// The counterpart of pad() for the number columns, counting characters the same way, since "×"
// takes two bytes.
std::string rightAlign(const std::string &s)
{
    size_t chars = 0;
    for (unsigned char c : s)
        chars += (c & 0xC0) != 0x80;
    return chars >= NumberWidth ? s : std::string(NumberWidth - chars, ' ') + s;
}

void print(const Section &section)
{
    std::printf("\n%s\n%s%s%s%s   goal\n", section.heading.c_str(), pad("", LabelWidth).c_str(),
                rightAlign("median").c_str(), rightAlign("min").c_str(), rightAlign("max").c_str());
    for (const Row &r : section.rows) {
        const Stats &s = r.stats;
        std::string line = pad("  " + r.label, LabelWidth) + rightAlign(format(s.median, r.unit));
        // A single sample is its own min and max, so those columns are filled with blanks, which
        // keeps the goal column in place.
        line += s.n > 1 ? rightAlign(format(s.min, r.unit)) + rightAlign(format(s.max, r.unit))
                        : rightAlign("") + rightAlign("");
        if (r.goal)
            line += "   " + pad(r.goal->text(), 10) + (r.goal->holds(s.median) ? " holds" : " MISSED");
        std::printf("%s\n", line.c_str());
    }
    // The next section can take minutes; without the flush, output sent to a file or a pipe would
    // stay in the buffer until then.
    std::fflush(stdout);
}

// Wraps a figure measured once, or derived from other figures, so that it fits a row; n = 1 makes
// print() leave min and max blank.
Stats once(double v)
{
    return Stats{v, v, v, 1};
}

// The named values of each run of the two programs.
struct Runs {
    // Keyed by value name. Entry i on both sides comes from the same pass of alternate(), which is
    // what makes the ratios meaningful.
    std::map<std::string, std::vector<double>> bare, program;
};

// The bare window and the program, each a fresh process per run, alternately
// and in both orders; a warm-up run of each first, so that the first
// measured run does not pay for a cold disk cache.
Runs alternate(const std::vector<std::string> &bare, const std::vector<std::string> &program,
               const std::string &platform, const std::vector<std::string> &names, const std::string &log,
               int count = g_options.runs)
{
    Runs runs;
    auto one = [&](const std::vector<std::string> &command, std::map<std::string, std::vector<double>> &into,
                   bool keep) {
        const Child c = spawn(command, platform, log + "-" + platform);
        if (!c.ok)
            failed(command.back() + " (" + platform + ")");
        // Every name is required of both programs, even in the warm-up, so a mismatch stops the
        // benchmark on its first pass instead of leaving vectors of unequal length.
        for (const std::string &name : names) {
            const auto v = c.value(name);
            if (!v)
                failed(command.back() + " (" + platform + "), which reported no " + name);
            if (keep)
                into[name].push_back(double(*v));
        }
    };
    // Runs count + 1 passes, since pass 0 is the warm-up: with 25 runs there are 26 pairs and 25
    // are kept.
    for (int i = 0; i <= count; ++i) {
        const bool keep = i > 0;
        // The order flips on each pass (bare, program, program, bare, and so on), so a steady
        // drift of the machine's speed does not always burden the same side.
        if (i % 2 == 0) {
            one(bare, runs.bare, keep);
            one(program, runs.program, keep);
        } else {
            one(program, runs.program, keep);
            one(bare, runs.bare, keep);
        }
    }
    return runs;
}

// Three rows: the bare window, the program, and the ratio of neighbouring runs.
void compare(Section &section, const std::string &what, const Runs &runs, const std::string &name, Unit unit,
             std::optional<Goal> goal = std::nullopt)
{
    // at() throws for a name that was not in the list given to alternate().
    const std::vector<double> &bare = runs.bare.at(name), &program = runs.program.at(name);
    section.add(what + ", bare", stats(bare), unit);
    section.add(what + ", Буквоград", stats(program), unit);
    // This is the median of the paired ratios, not the ratio of the two medians above it. With
    // bare {10, 20} and program {11, 30} the pairs give 1.1 and 1.5, so 1.3, while the medians 15
    // and 20.5 would give 1.37.
    section.add(what + ", ratio", stats(ratios(program, bare)), Unit::Ratio, goal);
}

const std::string BareShow = "show"; // the bare window's argument: no watch inside

// Start-up timed from outside, the installed program against the bare window.
Section measureFromOutside(const std::vector<std::string> &platforms)
{
    Section s{"Start-up as the pupil sees it: from the exec, timed from outside the installed program", {}};
    const std::string bare = bin("bench_bare_window");
    for (const std::string &platform : platforms) {
        if (platform == "xcb") {
            const std::string observer = bin("bench_first_frame");
            // The observer is optional in the build, so its absence drops the xcb rows and the
            // loop goes on to the next platform.
            if (access(observer.c_str(), X_OK) != 0) {
                std::fprintf(stderr, "No bench_first_frame (built with libxdamage-dev): xcb not timed.\n");
                continue;
            }
            // The same observer starts both programs, so its own cost falls on each side alike.
            const Runs r = alternate({observer, bare, BareShow}, {observer, g_options.program}, platform,
                                     {"mapped_ns", "frame_ns"}, "first-frame");
            compare(s, "xcb: first frame at the X server", r, "frame_ns", Unit::Ms, Goals::FirstFrame);
            compare(s, "xcb: window mapped", r, "mapped_ns", Unit::Ms);
        } else {
            const std::string observer = bin("bench_offscreen_frame");
            const Runs r = alternate({observer, bare, BareShow}, {observer, g_options.program}, platform,
                                     {"flush_ns", "wait_ns"}, "offscreen-frame");
            compare(s, platform + ": first frame complete", r, "flush_ns", Unit::Ms, Goals::FirstFrame);
            compare(s, platform + ": waiting for input", r, "wait_ns", Unit::Ms);
        }
    }
    return s;
}

// Searches the directories of PATH for an executable, so that a tool that is not installed can be
// reported as "not measured" instead of ending the benchmark through failed().
bool haveProgram(const char *name)
{
    const char *path = std::getenv("PATH");
    if (!path)
        return false;
    std::string p = path;
    size_t pos = 0;
    while (pos <= p.size()) {
        size_t end = p.find(':', pos);
        if (end == std::string::npos)
            end = p.size();
        const std::string candidate = p.substr(pos, end - pos) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return true;
        pos = end + 1;
    }
    return false;
}

// Returns the first number after the colon of the first "totals:" or "summary:" line, so "summary:
// 5000 70" gives 5000. A file that does not exist yields nothing, as does one without such a line.
std::optional<double> callgrindTotal(const std::string &file)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0)
            return std::atof(line.c_str() + line.find(':') + 1);
    }
    return std::nullopt;
}

// Instructions from the exec to the first frame complete (callgrind's dump
// before the first QBackingStore::flush) and to the first wait for input
// (the rest, until the observer ends the program with a signal that
// callgrind reports, not one the program handles).
struct Instructions {
    // Both count from the exec, so toWait includes toFrame.
    double toFrame = 0, toWait = 0;
};

Instructions instructions(const std::vector<std::string> &command, const std::string &name)
{
    const std::string out = g_options.workDir + "/callgrind." + name + ".out";
    std::vector<std::string> args{bin("bench_offscreen_frame"), "--wait-only", "--signal", std::to_string(SIGVTALRM),
                                  "valgrind", "--tool=callgrind", "--vgdb=no", "--dump-before=QBackingStore::flush*",
                                  "--callgrind-out-file=" + out};
    args.insert(args.end(), command.begin(), command.end());
    // A dump left by an earlier run in the same work directory would otherwise be taken for this
    // run's if the child never reached its first flush.
    std::remove((out + ".1").c_str());
    const Child c = spawn(args, "offscreen", "callgrind-" + name);
    const auto frame = callgrindTotal(out + ".1"), rest = callgrindTotal(out);
    if (!c.ok || !frame || !rest)
        failed("callgrind of " + command.front());
    // Callgrind zeroes its counters after a dump, so the final file holds only what came later and
    // the parts must be added: 30 M before the flush and 12 M after it give 42 M up to the wait.
    return {*frame, *frame + *rest};
}

Section measureInstructions()
{
    Section s{"Instructions from the exec, offscreen (callgrind, once each)", {}};
    const Instructions bare = instructions({bin("bench_bare_window"), BareShow}, "bare");
    const Instructions program = instructions({g_options.program}, "bukvograd");
    s.add("to the first frame complete, bare", once(bare.toFrame), Unit::Millions);
    s.add("to the first frame complete, Буквоград", once(program.toFrame), Unit::Millions);
    s.add("to the first frame complete, ratio", once(program.toFrame / bare.toFrame), Unit::Ratio,
          Goals::Instructions);
    s.add("to waiting for input, bare", once(bare.toWait), Unit::Millions);
    s.add("to waiting for input, Буквоград", once(program.toWait), Unit::Millions);
    s.add("to waiting for input, ratio", once(program.toWait / bare.toWait), Unit::Ratio);
    return s;
}

// Memory 300 ms after the first paint, through the start-up entry's watch.
Section measureMemory(const std::vector<std::string> &platforms)
{
    Section s{"Memory at rest, 300 ms after the first paint", {}};
    for (const std::string &platform : platforms) {
        // Both children report kilobytes, which Unit::MB divides by 1024 when printing.
        const Runs r = alternate({bin("bench_bare_window"), "rest"}, {bin("bench_startup_entry"), "rest"}, platform,
                                 {"hwm_kb", "rss_kb"}, "rest");
        compare(s, platform + ": peak RSS", r, "hwm_kb", Unit::MB, Goals::PeakRss);
        compare(s, platform + ": RSS at rest", r, "rss_kb", Unit::MB);
    }
    return s;
}

// The hand-overs from outside, the installed program against the bare one,
// each on its walk (bench_handover's), alternately.
const char *const HandOverSteps[][2] = {
    {"intro_to_quiz", "intro, click → first quiz"},
    {"next_to_box", "first quiz, '>' → message box"},
    {"answer_to_goodbye", "last quiz's box, Enter → goodbye box"},
};

// An empty string stands for "not built", which main() tests before it starts any hand-over
// measurement.
std::string observer(const char *name)
{
    const std::string path = bin(name);
    return access(path.c_str(), X_OK) == 0 ? path : std::string();
}

// Requires that bench_handover is present, since its path becomes the command itself; main()
// checks this first.
Section measureHandOvers()
{
    Section s{"Hand-overs as the pupil sees them: click or key by XTEST to the new window's first frame at the X "
              "server (xcb)",
              {}};
    const std::string handover = observer("bench_handover");
    const std::vector<std::string> bare{handover, bin("bare.walk"), bin("bench_bare_handover")},
        program{handover, bin("lesson.walk"), g_options.program};
    // alternate() demands these names of the bare program too, although only the installed
    // program's idle figures are printed.
    std::vector<std::string> names{"intro_wakeups", "intro_idle_ns"};
    for (const auto &step : HandOverSteps)
        names.push_back(step[0]);
    const Runs r = alternate(bare, program, "xcb", names, "handover", g_options.handOverRuns);
    for (const auto &[name, label] : HandOverSteps) {
        const Stats b = stats(r.bare.at(name)), p = stats(r.program.at(name));
        s.add(std::string(label) + ", bare", b, Unit::Ms);
        s.add(std::string(label) + ", Буквоград", p, Unit::Ms);
        // Here the summary figures are divided, not the neighbouring runs, because the second goal
        // compares the worst run of each side, and those need not come from the same pass. Worst
        // runs of 60 ms and 48 ms give 1.25, within 1.5.
        s.add("  median ÷ bare's median", once(p.median / b.median), Unit::Ratio, Goals::HandOver);
        s.add("  worst ÷ bare's worst", once(p.max / b.max), Unit::Ratio, Goals::HandOverWorst);
    }
    s.add("intro: its first frame until idle, Буквоград", stats(r.program.at("intro_idle_ns")), Unit::Ms);
    // The goal looks at the median, so a single run with a wake-up does not miss it; the max
    // column still shows that run.
    s.add("intro: wake-ups in the 0.5 s after that, Буквоград", stats(r.program.at("intro_wakeups")), Unit::Count,
          Goals::IdleWakeups);
    return s;
}

// Instructions from the click on the intro to the first quiz's first flush:
// bench_handover switches callgrind's instrumentation on just before the
// click, and the first dump before a QBackingStore::flush is the count.
double handOverInstructions(const std::vector<std::string> &command, const std::string &name)
{
    const std::string out = g_options.workDir + "/callgrind.handover-" + name + ".out";
    // Removed for the same reason as in instructions(): a stale first dump must not pass for a new
    // one.
    std::remove((out + ".1").c_str());
    std::vector<std::string> args{observer("bench_handover"), "--callgrind", HandOverSteps[0][0], out};
    args.insert(args.end(), command.begin(), command.end());
    const Child c = spawn(args, "xcb", "callgrind-handover-" + name);
    // Only the first dump is read; whatever is executed after that flush is left out of the count.
    const auto count = callgrindTotal(out + ".1");
    if (!c.ok || !count)
        failed("callgrind of the hand-over of " + command.back());
    return *count;
}

Section measureHandOverInstructions()
{
    Section s{"Instructions of the intro's hand-over, click to the first quiz's first flush (callgrind, xcb, once "
              "each)",
              {}};
    const double bare = handOverInstructions({bin("bare.walk"), bin("bench_bare_handover")}, "bare");
    const double program = handOverInstructions({bin("lesson.walk"), g_options.program}, "bukvograd");
    s.add("bare", once(bare), Unit::Millions);
    s.add("Буквоград", once(program), Unit::Millions);
    s.add("ratio", once(program / bare), Unit::Ratio, Goals::HandOverInstructions);
    return s;
}

// The reader benchmark's rows ("function","tag","metric",value,total,iterations
// per line of QtTest's csv), each tag's value in nanoseconds per iteration.
std::map<std::string, double> readerRows(const std::string &csv)
{
    std::map<std::string, double> rows;
    std::ifstream in(csv);
    std::string line;
    while (std::getline(in, line)) {
        const size_t tag = line.find("\",\"");
        const size_t metric = tag == std::string::npos ? tag : line.find("\",\"", tag + 3);
        const size_t value = metric == std::string::npos ? metric : line.find("\",", metric + 3);
        if (value == std::string::npos || line.compare(metric + 3, value - metric - 3, "WalltimeMilliseconds") != 0)
            continue;
        rows[line.substr(1, tag - 1) + ":" + line.substr(tag + 3, metric - tag - 3)] =
            std::atof(line.c_str() + value + 2) * 1e6;
    }
    return rows;
}

Section measureReader()
{
    const std::string csv = g_options.workDir + "/reader.csv";
    std::remove(csv.c_str());
    const Child c = spawn({bin("bench_reader"), "-median", std::to_string(ReaderMedianOf), "-o", csv + ",csv"},
                          "offscreen", "reader");
    std::map<std::string, double> rows = readerRows(csv);
    if (!c.ok || !rows.count("read:rtf::read") || !rows.count("read:setHtml"))
        failed("the reader benchmark");
    const double rtf = rows["read:rtf::read"], html = rows["read:setHtml"];
    // The layouts of all lessons, each the median of its own row.
    double ours = 0, theirs = 0;
    std::vector<Row> each;
    const std::string oursPrefix = "layout:rtf::read ", theirsPrefix = "layout:setHtml ";
    for (const auto &[tag, ns] : rows) {
        if (tag.rfind(oursPrefix, 0) == 0) {
            ours += ns;
            each.push_back({"  layout " + tag.substr(oursPrefix.size()), once(ns), Unit::Ms, std::nullopt});
        } else if (tag.rfind(theirsPrefix, 0) == 0) {
            theirs += ns;
        }
    }
    Section s{"The lesson documents, each row timed by QBENCHMARK in one process, median of "
                  + std::to_string(ReaderMedianOf) + " (offscreen)",
              {}};
    s.add("read: rtf::read", once(rtf), Unit::Ms);
    s.add("read: QTextDocument::setHtml, same content", once(html), Unit::Ms);
    s.add("read: rtf::read ÷ setHtml", once(rtf / html), Unit::Ratio, Goals::Reader);
    s.add("layout again at the labels' widths: ours", once(ours), Unit::Ms);
    s.add("layout again at the labels' widths: setHtml's", once(theirs), Unit::Ms);
    s.add("layout: ours ÷ setHtml's", once(ours / theirs), Unit::Ratio);
    s.rows.insert(s.rows.end(), each.begin(), each.end());
    return s;
}

// The system's name as /etc/os-release gives it ("Debian GNU/Linux 13 (trixie)").
std::string systemName()
{
    std::ifstream in("/etc/os-release");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            std::string name = line.substr(12);
            if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
                name = name.substr(1, name.size() - 2);
            return name;
        }
    }
    return "an unknown system";
}

// The first field of the file, the one-minute average; 0 if it cannot be read. Printed at the
// start and the end so that a busy machine shows in the report.
double loadAverage()
{
    double load = 0;
    if (FILE *f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = 0;
        std::fclose(f);
    }
    return load;
}

// Ends with status 2, where a failed measurement ends with 1.
void usage()
{
    std::fprintf(stderr, "usage: startup_bench [--runs N] [--work DIR] [--program PATH] [--no-instructions]\n"
                         "                     [--hand-overs-only]\n"
                         "PATH is the program as installed (default: the build tree's); under xcb too, and\n"
                         "the hand-overs, when DISPLAY names an X server without a window manager.\n");
    std::exit(2);
}

void parseOptions(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            g_options.runs = g_options.handOverRuns = std::max(1, std::atoi(argv[++i]));
        else if (a == "--work" && i + 1 < argc)
            g_options.workDir = argv[++i];
        else if (a == "--program" && i + 1 < argc)
            g_options.program = argv[++i];
        else if (a == "--no-instructions")
            g_options.instructions = false;
        else if (a == "--hand-overs-only")
            g_options.handOverOnly = true;
        else
            usage();
    }
}

// The children beside this program, the program as built if no other, and
// the work folder (a new one if none is named).
bool findPlaces()
{
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return false;
    self[n] = 0;
    g_options.binDir = self;
    g_options.binDir.erase(g_options.binDir.rfind('/'));
    if (g_options.program.empty())
        g_options.program = g_options.binDir + "/../app/bukvograd";
    if (g_options.workDir.empty()) {
        char tmpl[] = "/tmp/bukvograd-bench.XXXXXX";
        if (!mkdtemp(tmpl))
            return false;
        g_options.workDir = tmpl;
    } else {
        mkdir(g_options.workDir.c_str(), 0755);
    }
    // A private runtime directory keeps Qt from warning about a missing one.
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        const std::string runtime = g_options.workDir + "/runtime";
        mkdir(runtime.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    return true;
}

void printHead(const std::vector<std::string> &platforms)
{
    // The cores this process may run on, as taskset leaves them.
    cpu_set_t cores;
    const int coreCount = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 0;
    std::printf("Буквоград against bare Qt programs: medians of %d runs each (hand-overs %d), measured "
                "alternately\n",
                g_options.runs, g_options.handOverRuns);
    std::printf("(%s, Qt %s; platforms: %s%s; %d cores, load average %.1f at the start)\n", systemName().c_str(),
                BENCH_QT_VERSION, platforms[0].c_str(), platforms.size() > 1 ? ", offscreen" : "", coreCount,
                loadAverage());
}

} // namespace

int main(int argc, char **argv)
{
    parseOptions(argc, argv);
    if (!findPlaces())
        return 1;
    std::vector<std::string> platforms{"offscreen"};
    if (const char *display = std::getenv("DISPLAY"); display && *display)
        platforms.insert(platforms.begin(), "xcb");
    printHead(platforms);

    const bool handOvers = platforms.front() == "xcb" && !observer("bench_handover").empty();
    if (!handOvers)
        std::printf("\nHand-overs: not measured (they need DISPLAY and bench_handover, built with libxtst-dev)\n");
    if (!g_options.handOverOnly) {
        print(measureFromOutside(platforms));
        if (!g_options.instructions)
            std::printf("\nInstructions: not measured (--no-instructions)\n");
        else if (!haveProgram("valgrind"))
            std::printf("\nInstructions: valgrind is not installed, not measured\n");
        else
            print(measureInstructions());
        print(measureMemory(platforms));
    }
    if (handOvers) {
        print(measureHandOvers());
        if (!g_options.handOverOnly && g_options.instructions && haveProgram("valgrind"))
            print(measureHandOverInstructions());
    }
    if (!g_options.handOverOnly)
        print(measureReader());

    std::printf("\nLoad average %.1f at the end. Children's messages and callgrind's profiles: %s\n",
                loadAverage(), g_options.workDir.c_str());
    return 0;
}
