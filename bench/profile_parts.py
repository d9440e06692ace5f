#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints the parts of a hand-over from callgrind profiles, one column each:
the inclusive count of the function that enters each part, as
callgrind_annotate --inclusive=yes gives it, and the X round trips (calls of
xcb_wait_for_reply). Parts nest (shaping and glyphs are inside layout and
painting), so they add up to more than the total.

Usage: profile_parts.py CALLGRIND_FILE[+CALLGRIND_FILE...]...
The files are the ones startup_bench keeps of the intro's hand-over:
callgrind.handover-bukvograd.out.1 and callgrind.handover-bare.out.1. A
column joined by '+' adds its dumps up: where another window flushes before
the step's own (the quiz under the goodbye box), the step's flush is a
later dump than the first."""

import re
import subprocess
import sys

PARTS = [
    ("window creation and show, without painting", "QWidget::setVisible(bool)"),
    ("layout of the lesson (its shaping and faces too)", "QTextDocumentLayout::doLayout("),
    ("shaping, every text (HarfBuzz)", "QTextEngine::shapeText("),
    ("glyphs loaded, metrics and images (FreeType)", "QFontEngineFT::loadGlyph("),
    ("font faces opened (fontconfig, FreeType)", "QFontDatabasePrivate::load("),
    ("painting, the layouts done there too", "QWidgetRepaintManager::paintAndFlush("),
]
ROUND_TRIP = "xcb_wait_for_reply"
LINE = re.compile(r"^\s*([\d,]+) \([^)]*\)\s+([<*>])\s+\S*?:(.*?)(?: \((\d+)x\))? \[")


def profile(path):
    text = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--tree=caller", "--threshold=100", path],
                          check=True, capture_output=True, text=True).stdout
    inclusive, round_trips, total = {}, 0, 0
    callers = []
    for line in text.splitlines():
        if "PROGRAM TOTALS" in line:
            total = int(line.split()[0].replace(",", ""))
        m = LINE.match(line)
        if not m:
            callers = [] if not line.strip() else callers
            continue
        cost, kind, name, count = m.groups()
        if kind == "<":
            callers.append(int(count or 0))
        elif kind == "*":
            # The first level of a recursion holds the deeper ones.
            if not re.search(r"'\d+$", name):
                for _, prefix in PARTS:
                    if name.startswith(prefix):
                        inclusive[prefix] = inclusive.get(prefix, 0) + int(cost.replace(",", ""))
            if name == ROUND_TRIP:
                round_trips += sum(callers)
            callers = []
    return inclusive, round_trips, total


def column(paths):
    inclusive, round_trips, total = {}, 0, 0
    for path in paths.split("+"):
        parts, trips, count = profile(path)
        for prefix, cost in parts.items():
            inclusive[prefix] = inclusive.get(prefix, 0) + cost
        round_trips += trips
        total += count
    return inclusive, round_trips, total


def main(joined):
    columns = [column(c) for c in joined]
    width = max(len(label) for label, _ in PARTS) + 2
    for label, prefix in PARTS:
        print(label.ljust(width) + "".join(f"{c[0].get(prefix, 0) / 1e6:>9.1f} M" for c in columns))
    print("total, input to the flush".ljust(width) + "".join(f"{c[2] / 1e6:>9.1f} M" for c in columns))
    print("X round trips".ljust(width) + "".join(f"{c[1]:>11}" for c in columns))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1:])
