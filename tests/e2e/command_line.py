#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""The built program's command line, a table of cases, each run without a
display:

    command_line.py --program PATH --version VERSION

--help and --version print on stdout and end with 0; a wrong option or an
argument is named in one line, followed by the usage, on stderr, and ends
with 2; Qt's own options reach Qt, which here has no display to open and so
ends the program with 1. That a case ends with 0 or 2 and does not say that
there is no display shows that it never tried to open one."""

import argparse
import os
import sys
import tempfile

sys.dont_write_bytecode = True  # no compiled copy of the harness in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import harness  # noqa: E402
from harness import Failure  # noqa: E402

NO_DISPLAY = "Буквоград: не найден дисплей, окна урока показать негде (no display found)"
NO_X_SERVER = ":" + str(900 + os.getpid() % 90)

HELP, VERSION, USAGE_ERROR, QT = "help", "version", "usage error", "Qt's"

# name, arguments, what the case is, and for a wrong command line the line
# that names what is wrong, for Qt's options what Qt says of the value it got.
CASES = [
    ("--help", ["--help"], HELP, None),
    ("-h", ["-h"], HELP, None),
    ("--version", ["--version"], VERSION, None),
    ("-v", ["-v"], VERSION, None),
    ("an unknown long option", ["--fullscreen"], USAGE_ERROR,
     "Буквоград: неизвестный параметр «--fullscreen» (unknown option '--fullscreen')"),
    ("an unknown short option", ["-x"], USAGE_ERROR, "Буквоград: неизвестный параметр «-x» (unknown option '-x')"),
    ("an unknown option with a value", ["--lesson=3"], USAGE_ERROR,
     "Буквоград: неизвестный параметр «--lesson» (unknown option '--lesson')"),
    ("short options run together are not Qt's way", ["-hv"], USAGE_ERROR,
     "Буквоград: неизвестный параметр «-hv» (unknown option '-hv')"),
    ("--help beside an unknown option", ["--help", "--fullscreen"], USAGE_ERROR,
     "Буквоград: неизвестный параметр «--fullscreen» (unknown option '--fullscreen')"),
    ("an argument", ["lesson.rtf"], USAGE_ERROR,
     "Буквоград: программа не принимает аргументов: «lesson.rtf» (unexpected argument 'lesson.rtf')"),
    ("an argument after --", ["--", "--help"], USAGE_ERROR,
     "Буквоград: программа не принимает аргументов: «--help» (unexpected argument '--help')"),
    ("a value for --version", ["--version=2"], USAGE_ERROR,
     "Буквоград: неверный параметр (Unexpected value after '--version'.)"),
    ("Qt's option without its value", ["-platform"], USAGE_ERROR,
     "Буквоград: неверный параметр (Missing value after '-platform'.)"),
    ("Qt's option with its value after =, which Qt would pass over", ["-platform=doesnotexist"], USAGE_ERROR,
     "Буквоград: у параметра «-platform» значение пишется через пробел: «-platform doesnotexist» "
     "(Qt takes the value of '-platform' as the next argument)"),
    ("-platform", ["-platform", "doesnotexist"], QT, 'Could not find the Qt platform plugin "doesnotexist"'),
    ("--platform", ["--platform", "doesnotexist"], QT, 'Could not find the Qt platform plugin "doesnotexist"'),
    ("-display", ["-display", NO_X_SERVER], QT, f"could not connect to display {NO_X_SERVER}"),
    ("Qt's options of either kind before -platform",
     ["-reverse", "-qwindowgeometry", "400x300+10+10", "-style=fusion", "-session", "1234_5",
      "-platform", "doesnotexist"], QT, 'Could not find the Qt platform plugin "doesnotexist"'),
]


def check_help(text, where):
    """The usage in Qt's form: the program named without its path, the two
    options of its own, none of Qt's."""
    lines = text.splitlines()
    if not lines or lines[0] != "Usage: bukvograd [options]":
        raise Failure(f"{where} does not start with the usage line: {text!r}")
    for option in ("  -h, --help ", "  -v, --version "):
        if not any(line.startswith(option) for line in lines):
            raise Failure(f"{where} has no line for {option.strip()!r}: {text!r}")
    if "-platform <" in text or "-display <" in text:
        raise Failure(f"{where} lists Qt's options: {text!r}")


def run_case(program, workdir, version, case, help_text):
    name, arguments, kind, expected = case
    result = harness.run([program, *arguments], harness.environment(workdir), cwd=workdir)
    printed = f"exit code {result.returncode}, stdout {result.stdout!r}, stderr {result.stderr!r}"
    expected_code = {HELP: 0, VERSION: 0, USAGE_ERROR: 2, QT: 1}[kind]
    if result.returncode != expected_code:
        raise Failure(f"{name}: expected exit code {expected_code}; {printed}")
    if kind == HELP:
        check_help(result.stdout, f"{name}: stdout")
        if result.stderr or (help_text is not None and result.stdout != help_text):
            raise Failure(f"{name}: expected the help of --help on stdout alone; {printed}")
    elif kind == VERSION:
        if result.stdout != f"Буквоград {version}\n" or result.stderr:
            raise Failure(f"{name}: expected 'Буквоград {version}' on stdout alone; {printed}")
    elif kind == USAGE_ERROR:
        first, _, usage = result.stderr.partition("\n")
        if result.stdout or first != expected or usage != help_text:
            raise Failure(f"{name}: expected {expected!r}, then the help of --help, on stderr alone; {printed}")
    else:
        output = result.stderr + result.stdout
        summary, _, rest = output.partition("\n")
        if summary != NO_DISPLAY or expected not in rest:
            raise Failure(f"{name}: expected {NO_DISPLAY!r}, then Qt's {expected!r}; {printed}")
    return result.stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--version", required=True, help="the project's version, as --version is to print it")
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    failures = 0
    with tempfile.TemporaryDirectory() as workdir:
        # The other cases compare their usage with what --help prints.
        help_text = None
        for case in CASES:
            try:
                printed = run_case(program, workdir, args.version, case, help_text)
                if case[0] == "--help":
                    help_text = printed
                print(f"ok: {case[0]}", flush=True)
            except Failure as e:
                print(f"FAIL: {e}", flush=True)
                failures += 1
    print("FAIL" if failures else "PASS")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
