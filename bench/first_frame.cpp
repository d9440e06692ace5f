// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// An X client that times a program's start-up as a pupil sees it: it starts
// the program and reports when its top-level window was mapped and when the
// X server first drew into it after the map (XDamage), both in nanoseconds
// from just before the exec. The program is then killed: nothing after its
// first frame is measured.
//
// Usage: bench_first_frame COMMAND [ARGUMENTS...]   (DISPLAY names the server)
// Prints "mapped_ns N" and "frame_ns N"; exits 1 if the program ended or hung
// first. The benchmark runs without a window manager, where nothing but the
// program draws; under one, the observer still finds the window in its frame.

#include "xobserver.h"

#include <cstdio>

namespace {

// Long enough for a start-up on a busy machine; a program that takes longer hangs.
constexpr long long TimeoutNs = 60'000'000'000LL;

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_first_frame COMMAND [ARGUMENTS...]\n");
        return 2;
    }
    Bench::XObserver x("bench_first_frame");
    x.start(argv + 1);
    const Bench::Frame first = x.waitFrame(0, false, TimeoutNs);
    x.stop();
    std::printf("mapped_ns %lld\nframe_ns %lld\n", first.mappedNs - x.startNs(), first.frameNs - x.startNs());
    return 0;
}
