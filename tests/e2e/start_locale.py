#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""The built program, started without a display in locales whose character
type is not UTF-8, prints the same lines as in a UTF-8 one, whatever codeset
they are written in:

    start_locale.py --program PATH

Qt from 6.8 on says four lines of its own where the character type it gets
is not UTF-8, also where any category names a locale that is not installed."""

import argparse
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # no compiled copy of the harness in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import harness  # noqa: E402
from harness import Failure  # noqa: E402

LOCALE_VARIABLES = ("LANG", "LANGUAGE", "LC_")

# name, the locale's variables
CASES = [
    ("LC_ALL=C", {"LC_ALL": "C"}),
    ("LC_ALL=POSIX", {"LC_ALL": "POSIX"}),
    ("nothing set", {}),
    ("LANG not installed", {"LANG": "xx_YY.UTF-8"}),
    ("LC_MESSAGES not installed under LC_CTYPE=C", {"LC_CTYPE": "C", "LC_MESSAGES": "xx_YY.UTF-8"}),
    ("LC_MESSAGES not installed under LANG=C.UTF-8", {"LANG": "C.UTF-8", "LC_MESSAGES": "xx_YY.UTF-8"}),
    ("LC_CTYPE=C under LANG=C.UTF-8", {"LANG": "C.UTF-8", "LC_CTYPE": "C"}),
]


def printed(program, env, workdir):
    try:
        result = subprocess.run([program], env=env, cwd=workdir, capture_output=True, timeout=harness.WAIT)
    except subprocess.TimeoutExpired:
        raise Failure(f"{program} did not end within {harness.WAIT:.0f} s") from None
    return result.returncode, (result.stdout + result.stderr).decode(errors="replace").splitlines()


def check(program, workdir):
    base = harness.environment(workdir, drop=LOCALE_VARIABLES)
    expected_code, expected = printed(program, {**base, "LC_ALL": "C.UTF-8"}, workdir)
    failures = []
    for name, settings in CASES:
        code, lines = printed(program, {**base, **settings}, workdir)
        # Lines of the program's own may be in another codeset; Qt's are ASCII.
        same = code == expected_code and len(lines) == len(expected) and all(
            line == want for line, want in zip(lines, expected) if want.isascii())
        print(f"-- {name}: {'as in C.UTF-8' if same else lines}", flush=True)
        if not same:
            failures.append(name)
    if failures:
        raise Failure(f"not as in C.UTF-8 ({expected}): {', '.join(failures)}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    args = parser.parse_args()
    return harness.passes(check, args.program)


if __name__ == "__main__":
    sys.exit(main())
