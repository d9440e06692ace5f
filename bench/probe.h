// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clock.h"

#include <QEvent>
#include <QObject>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <unistd.h>

// What the benchmark's child programs share: a clock that the driver's clock
// agrees with, a line-per-figure report on stdout, and the watch on the first
// paint of a window.
namespace Bench {

// One line that the driver reads: a name and an integer.
inline void report(const char *name, long long value)
{
    std::printf("%s %lld\n", name, value);
    std::fflush(stdout);
}

// A field of /proc/self/status in kB (VmRSS, VmHWM), or -1.
inline long long statusKb(const char *field)
{
    long long kb = -1;
    if (FILE *f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const size_t n = std::strlen(field);
        while (std::fgets(line, sizeof line, f)) {
            if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
                kb = std::atoll(line + n + 1);
                break;
            }
        }
        std::fclose(f);
    }
    return kb;
}

// paint: report the first paint and end at once. frame: report it and the
// end of that first frame, then end. rest: as frame, then let the program
// settle, report its memory and end. show: no watch at all, for a program
// timed from outside.
enum class Mode { Paint, Frame, Rest, Show };

inline Mode modeOf(int argc, char **argv)
{
    const char *mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "rest") == 0)
        return Mode::Rest;
    if (std::strcmp(mode, "show") == 0)
        return Mode::Show;
    return std::strcmp(mode, "frame") == 0 ? Mode::Frame : Mode::Paint;
}

// Long enough for the rest of the first frame and whatever the event loop
// still has queued after it.
constexpr int RestMs = 300;

// Watches every object's events for the first Paint of one window. The
// window is named by a function because the program creates it only after
// the watch is installed.
class FirstPaint : public QObject
{
public:
    FirstPaint(std::function<QObject *()> target, Mode mode)
        : m_target(std::move(target)), m_mode(mode)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_seen || event->type() != QEvent::Paint || watched != m_target())
            return false;
        m_seen = true;
        report("paint_ns", monotonicNs());
        if (m_mode == Mode::Paint)
            _exit(0); // nothing after the first paint is measured
        // The rest of the frame (the window's children) is painted before
        // the event loop comes back to its timers.
        const bool rest = m_mode == Mode::Rest;
        QTimer::singleShot(0, [rest] {
            report("frame_ns", monotonicNs());
            if (!rest)
                _exit(0);
        });
        QTimer::singleShot(RestMs, [] {
            report("rss_kb", statusKb("VmRSS"));
            report("hwm_kb", statusKb("VmHWM"));
            _exit(0);
        });
        return false;
    }

private:
    std::function<QObject *()> m_target;
    Mode m_mode;
    bool m_seen = false;
};

} // namespace Bench
