// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmark's driver: spawns the program's start-up entry and the bare Qt
// window alternately, runs the hand-over walk and the reader benchmark, and
// prints one table of medians with their min and max, beside the goals.
// Plain POSIX, so that nothing of Qt runs in the process that keeps time.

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
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

long long monotonicNs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

struct Options {
    int runs = 25;
    std::string binDir;
    std::string workDir;
    bool instructions = true;
};

Options g_options;

// Long enough for a start-up under callgrind on a busy machine.
constexpr int ChildTimeoutMs = 180000;

// What one child printed ("name value" lines) and how it ended.
struct Child {
    std::multimap<std::string, long long> values;
    long long startNs = 0;
    long maxRssKb = 0;
    bool ok = false;

    std::optional<long long> value(const std::string &name) const
    {
        auto it = values.find(name);
        return it == values.end() ? std::nullopt : std::optional(it->second);
    }
};

std::string g_lastLog;

Child spawn(const std::vector<std::string> &args, const std::string &platform, const std::string &log)
{
    Child child;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        std::perror("pipe2");
        return child;
    }
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0)
            env.emplace_back(*e);
    }
    env.push_back("QT_QPA_PLATFORM=" + platform);
    std::vector<char *> envp, argv;
    for (auto &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argsCopy = args;
    for (auto &a : argsCopy)
        argv.push_back(a.data());
    argv.push_back(nullptr);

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
    std::string text;
    char buf[4096];
    const long long deadline = child.startNs + ChildTimeoutMs * 1000000LL;
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        const long long left = (deadline - monotonicNs()) / 1000000;
        const int ready = left > 0 ? poll(&p, 1, int(left)) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            // A child that hangs is ended, and counts as failed.
            kill(pid, SIGKILL);
            break;
        }
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n > 0)
            text.append(buf, size_t(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    child.maxRssKb = usage.ru_maxrss;
    child.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;

    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        const size_t space = line.rfind(' ');
        if (space == std::string::npos)
            continue;
        child.values.emplace(line.substr(0, space), std::atoll(line.c_str() + space + 1));
    }
    return child;
}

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
    s.median = v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
    return s;
}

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
    for (unsigned char c : s)
        chars += (c & 0xC0) != 0x80;
    return chars >= width ? s : s + std::string(width - chars, ' ');
}

enum class Unit { Ms, MB, Ratio, Millions };

std::string format(double v, Unit unit)
{
    char buf[64];
    switch (unit) {
    case Unit::Ms: std::snprintf(buf, sizeof buf, "%.2f ms", v / 1e6); break;
    case Unit::MB: std::snprintf(buf, sizeof buf, "%.1f MB", v / 1024.0); break;
    case Unit::Ratio: std::snprintf(buf, sizeof buf, "%.2f ×", v); break;
    case Unit::Millions: std::snprintf(buf, sizeof buf, "%.1f M", v / 1e6); break;
    }
    return buf;
}

constexpr size_t LabelWidth = 50;
constexpr size_t NumberWidth = 11;

void heading(const std::string &text)
{
    std::printf("\n%s\n", text.c_str());
}

std::string rightAlign(const std::string &s)
{
    size_t chars = 0;
    for (unsigned char c : s)
        chars += (c & 0xC0) != 0x80;
    return chars >= NumberWidth ? s : std::string(NumberWidth - chars, ' ') + s;
}

// goal: the text beside the figure; holds: whether it is met, if it is a goal.
void row(const std::string &label, const Stats &s, Unit unit, const std::string &goal = {},
         std::optional<bool> holds = std::nullopt)
{
    std::string line = pad("  " + label, LabelWidth) + rightAlign(format(s.median, unit));
    if (s.n > 1)
        line += rightAlign(format(s.min, unit)) + rightAlign(format(s.max, unit));
    else
        line += rightAlign("") + rightAlign("");
    if (!goal.empty())
        line += "   " + pad(goal, 16);
    if (holds)
        line += *holds ? " holds" : " MISSED";
    std::printf("%s\n", line.c_str());
}

void columns()
{
    std::printf("%s%s%s%s   %s\n", pad("", LabelWidth).c_str(), rightAlign("median").c_str(),
                rightAlign("min").c_str(), rightAlign("max").c_str(), "goal");
}

struct StartupFigures {
    std::vector<double> bareNs, programNs, bareRssKb, programRssKb;
};

// Both entries, alternately, each run a fresh process; two warm-up runs of
// each first, so that the first measured run does not pay for a cold disk cache.
StartupFigures measureStartup(const std::string &platform)
{
    StartupFigures f;
    const std::string bare = bin("bench_bare_window");
    const std::string program = bin("bench_startup_entry");
    auto once = [&](const std::string &exe, std::vector<double> &ns, std::vector<double> &rss, bool keep) {
        const Child c = spawn({exe, "paint"}, platform, "startup-" + platform);
        const auto paint = c.value("paint_ns");
        if (!c.ok || !paint)
            failed(exe + " (" + platform + ")");
        if (keep) {
            ns.push_back(double(*paint - c.startNs));
            rss.push_back(double(c.maxRssKb));
        }
    };
    for (int i = 0; i < g_options.runs + 2; ++i) {
        const bool keep = i >= 2;
        if (i % 2 == 0) {
            once(bare, f.bareNs, f.bareRssKb, keep);
            once(program, f.programNs, f.programRssKb, keep);
        } else {
            once(program, f.programNs, f.programRssKb, keep);
            once(bare, f.bareNs, f.bareRssKb, keep);
        }
    }
    return f;
}

struct RestFigures {
    std::vector<double> bareHwm, programHwm, bareRss, programRss, bareFrameNs, programFrameNs;
};

RestFigures measureRest(const std::string &platform)
{
    RestFigures f;
    auto once = [&](const std::string &exe, std::vector<double> &hwm, std::vector<double> &rss,
                    std::vector<double> &frame) {
        const Child c = spawn({exe, "rest"}, platform, "rest-" + platform);
        const auto h = c.value("hwm_kb");
        const auto r = c.value("rss_kb");
        const auto end = c.value("frame_ns");
        if (!c.ok || !h || !r || !end)
            failed(exe + " rest (" + platform + ")");
        hwm.push_back(double(*h));
        rss.push_back(double(*r));
        frame.push_back(double(*end - c.startNs));
    };
    const std::string bare = bin("bench_bare_window");
    const std::string program = bin("bench_startup_entry");
    for (int i = 0; i < g_options.runs; ++i) {
        if (i % 2 == 0) {
            once(bare, f.bareHwm, f.bareRss, f.bareFrameNs);
            once(program, f.programHwm, f.programRss, f.programFrameNs);
        } else {
            once(program, f.programHwm, f.programRss, f.programFrameNs);
            once(bare, f.bareHwm, f.bareRss, f.bareFrameNs);
        }
    }
    return f;
}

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

// Instructions from process start to the first paint (mode "paint") or to
// the end of the first frame (mode "frame"), under callgrind.
std::optional<double> instructions(const std::string &exe, const std::string &name, const std::string &platform,
                                   const std::string &mode)
{
    const std::string out = g_options.workDir + "/callgrind." + name + "." + mode + "." + platform + ".out";
    const Child c = spawn({"valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, exe, mode}, platform,
                          "callgrind-" + name + "-" + mode + "-" + platform);
    if (!c.ok)
        failed("callgrind of " + exe);
    std::ifstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0)
            return std::atof(line.c_str() + line.find(':') + 1);
    }
    return std::nullopt;
}

std::vector<double> samples(const std::vector<Child> &children, const std::string &name)
{
    std::vector<double> v;
    for (const Child &c : children) {
        auto [from, to] = c.values.equal_range(name);
        for (auto it = from; it != to; ++it)
            v.push_back(double(it->second));
    }
    return v;
}

void usage()
{
    std::fprintf(stderr, "usage: startup_bench [--runs N] [--work DIR] [--no-instructions]\n"
                         "Under xcb too when DISPLAY is set.\n");
    std::exit(2);
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            g_options.runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--work" && i + 1 < argc)
            g_options.workDir = argv[++i];
        else if (a == "--no-instructions")
            g_options.instructions = false;
        else
            usage();
    }
    {
        char self[4096];
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        if (n <= 0)
            return 1;
        self[n] = 0;
        g_options.binDir = self;
        g_options.binDir.erase(g_options.binDir.rfind('/'));
    }
    if (g_options.workDir.empty()) {
        char tmpl[] = "/tmp/bukvograd-bench.XXXXXX";
        if (!mkdtemp(tmpl))
            return 1;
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

    std::vector<std::string> platforms{"offscreen"};
    if (const char *display = std::getenv("DISPLAY"); display && *display)
        platforms.push_back("xcb");

    const int runs = g_options.runs;
    std::printf("Буквоград against a bare Qt window: medians of %d runs each, measured alternately\n", runs);
    double load = 0;
    if (FILE *f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = 0;
        std::fclose(f);
    }
    std::printf("(platforms: %s%s; %ld cores, load average %.1f at the start)\n", platforms[0].c_str(),
                platforms.size() > 1 ? ", xcb" : "", sysconf(_SC_NPROCESSORS_ONLN), load);

    heading("Start-up: process start to the first paint of the intro window");
    columns();
    for (const std::string &platform : platforms) {
        const StartupFigures f = measureStartup(platform);
        row(platform + ": bare Qt window", stats(f.bareNs), Unit::Ms, "≈ 28 ms (Qt 6.4)");
        row(platform + ": Буквоград", stats(f.programNs), Unit::Ms);
        const Stats r = stats(ratios(f.programNs, f.bareNs));
        row(platform + ": Буквоград ÷ bare", r, Unit::Ratio, "≤ 1.15", r.median <= 1.15);
        row(platform + ": peak RSS to first paint, bare", stats(f.bareRssKb), Unit::MB, "≈ 25 MB (Qt 6.4)");
        row(platform + ": peak RSS to first paint, Буквоград", stats(f.programRssKb), Unit::MB);
    }

    if (!g_options.instructions) {
        heading("Instructions: not measured (--no-instructions)");
    } else if (haveProgram("valgrind")) {
        heading("Instructions from process start to the first paint, and to that frame complete (callgrind, once each)");
        columns();
        for (const std::string &platform : platforms) {
            for (const std::string mode : {"paint", "frame"}) {
                const auto bare = instructions(bin("bench_bare_window"), "bare", platform, mode);
                const auto program = instructions(bin("bench_startup_entry"), "bukvograd", platform, mode);
                if (!bare || !program)
                    failed("reading callgrind's totals");
                const bool paint = mode == "paint";
                const std::string to = paint ? ": " : ", to frame complete: ";
                row(platform + to + "bare Qt window", Stats{*bare, *bare, *bare, 1}, Unit::Millions,
                    paint ? "≈ 50 M (Qt 6.4)" : "");
                row(platform + to + "Буквоград", Stats{*program, *program, *program, 1}, Unit::Millions);
                const double r = *program / *bare;
                if (paint)
                    row(platform + to + "Буквоград ÷ bare", Stats{r, r, r, 1}, Unit::Ratio, "≤ 1.3", r <= 1.3);
                else
                    row(platform + to + "Буквоград ÷ bare", Stats{r, r, r, 1}, Unit::Ratio);
            }
        }
    } else {
        heading("Instructions: valgrind is not installed, not measured");
    }

    heading("Memory at rest, 300 ms after the first paint; and when that first frame was complete");
    columns();
    for (const std::string &platform : platforms) {
        const RestFigures f = measureRest(platform);
        row(platform + ": start to frame complete, bare", stats(f.bareFrameNs), Unit::Ms);
        row(platform + ": start to frame complete, Буквоград", stats(f.programFrameNs), Unit::Ms);
        row(platform + ": frame, Буквоград ÷ bare", stats(ratios(f.programFrameNs, f.bareFrameNs)), Unit::Ratio);
        row(platform + ": peak RSS, bare", stats(f.bareHwm), Unit::MB, "≈ 25 MB (Qt 6.4)");
        row(platform + ": peak RSS, Буквоград", stats(f.programHwm), Unit::MB);
        const Stats r = stats(ratios(f.programHwm, f.bareHwm));
        row(platform + ": peak RSS, Буквоград ÷ bare", r, Unit::Ratio, "≤ 1.2", r.median <= 1.2);
        row(platform + ": RSS at rest, bare", stats(f.bareRss), Unit::MB);
        row(platform + ": RSS at rest, Буквоград", stats(f.programRss), Unit::MB);
    }

    const struct {
        const char *key;
        const char *label;
        bool box; // ends at a message box rather than a window
    } steps[] = {
        {"intro_key_to_form2", "intro, key → naming quiz", false},
        {"form2_next_to_box", "naming quiz, next → message box", true},
        {"box_ok_to_form3", "its OK → values quiz", false},
        {"form3_next_to_box", "values quiz, next → message box", true},
        {"box_ok_to_form4", "its OK → concatenation quiz", false},
        {"form4_next_to_box", "concatenation, next → message box", true},
        {"box_ok_to_form5", "its OK → comparison quiz", false},
        {"codes_to_table", "comparison, codes → code table", false},
        {"form5_next_to_box", "comparison, next → message box", true},
        {"box_ok_to_goodbye_box", "its OK → goodbye box", true},
    };
    for (const std::string &platform : platforms) {
        std::vector<Child> walks;
        for (int i = 0; i < runs; ++i) {
            Child c = spawn({bin("bench_handover_entry")}, platform, "handover-" + platform);
            if (!c.ok || !c.value("done"))
                failed("the hand-over walk (" + platform + ")");
            walks.push_back(std::move(c));
        }
        heading("Hand-over, " + platform + ": click or key to the first paint of what comes next");
        columns();
        const bool goal = platform == "offscreen";
        for (const auto &s : steps) {
            const Stats st = stats(samples(walks, s.key));
            if (goal)
                row(s.label, st, Unit::Ms, "< 16 ms", st.median < 16e6);
            else
                row(s.label, st, Unit::Ms);
        }
    }

    {
        const Child c = spawn({bin("bench_reader")}, "offscreen", "reader");
        if (!c.ok)
            failed("the reader benchmark");
        const std::vector<Child> one{c};
        const std::vector<double> rtf = samples(one, "read_rtf");
        const std::vector<double> html = samples(one, "read_html");
        heading("The ten lesson documents, " + std::to_string(rtf.size()) + " times over in one process (offscreen)");
        columns();
        row("read: rtf::read", stats(rtf), Unit::Ms);
        row("read: QTextDocument::setHtml, same content", stats(html), Unit::Ms);
        const Stats r = stats(ratios(rtf, html));
        row("read: rtf::read ÷ setHtml", r, Unit::Ratio, "≤ 0.5", r.median <= 0.5);
        const std::vector<double> lr = samples(one, "layout_rtf");
        const std::vector<double> lh = samples(one, "layout_html");
        row("layout at the labels' widths: ours", stats(lr), Unit::Ms);
        row("layout at the labels' widths: setHtml's", stats(lh), Unit::Ms);
        row("layout: ours ÷ setHtml's", stats(ratios(lr, lh)), Unit::Ratio);
        const struct {
            const char *name;
            const char *width;
        } lessons[] = {
            {"Form1.RTFLabel1", "475"}, {"Form2.RTFLabel1", "464"}, {"Form3.RTFLabel1", "464"},
            {"Form4.RTFLabel1", "464"}, {"Form5.RTFLabel1", "464"}, {"Form9.RTFLabel1", "144"},
            {"Form9.RTFLabel2", "16"},  {"Form9.RTFLabel3", "24"},  {"Form9.RTFLabel4", "16"},
            {"Form9.RTFLabel5", "32"},
        };
        for (const auto &l : lessons) {
            row(std::string("  layout ") + l.name + " at " + l.width,
                stats(samples(one, std::string("layout_rtf:") + l.name)), Unit::Ms);
        }
    }
    std::printf("\nChildren's messages and callgrind's profiles: %s\n", g_options.workDir.c_str());
    return 0;
}
