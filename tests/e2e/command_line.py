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
there is no display shows that it never tried to open one. An echoed
argument is cut to about 200 bytes; what cannot be written ends with 1; and
every line is written in the codeset of the locale the program is started
in (KOI8-R, CP1251, ASCII), '?' for what that lacks."""

import argparse
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no compiled copy of the harness in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import harness  # noqa: E402
from harness import Failure  # noqa: E402

NO_DISPLAY = "Буквоград: не найден дисплей, окна урока показать негде (no display found)"
NO_PLATFORM = "Буквоград: нет платформы Qt «doesnotexist», окна урока показать негде " \
              "(Qt has no platform plugin 'doesnotexist')"
LONG = "x" * 131000  # about as long as one argument may be
CUT = "x" * 200 + "…"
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
    ("a long argument, echoed cut", [LONG], USAGE_ERROR,
     f"Буквоград: программа не принимает аргументов: «{CUT}» (unexpected argument '{CUT}')"),
    ("-platform", ["-platform", "doesnotexist"], QT, NO_PLATFORM),
    ("--platform", ["--platform", "doesnotexist"], QT, NO_PLATFORM),
    ("-display", ["-display", NO_X_SERVER], QT, NO_DISPLAY),
    ("Qt's options of either kind before -platform",
     ["-reverse", "-qwindowgeometry", "400x300+10+10", "-style=fusion", "-session", "1234_5",
      "-platform", "doesnotexist"], QT, NO_PLATFORM),
]
NOT_WRITTEN = "Буквоград: вывод не записан (the output could not be written: {})"
# The output that cannot be written, as a shell sends it, and what is said.
UNWRITTEN = [
    ("--version on a full device", '"$0" --version >/dev/full', NOT_WRITTEN.format("No space left on device")),
    ("--help on a full device", '"$0" --help >/dev/full', NOT_WRITTEN.format("No space left on device")),
    ("--help with stdout closed", '"$0" --help >&-', NOT_WRITTEN.format("Bad file descriptor")),
]
# The codesets of Russian locales, and a locale without Russian letters.
CODESETS = [("KOI8-R", "ru_RU", "koi8_r"), ("CP1251", "ru_RU", "cp1251"), ("ANSI_X3.4-1968", "C", "ascii")]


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


def environment(workdir, **settings):
    return harness.environment(workdir, drop=("LC_", "LANG"), LC_ALL="C.UTF-8", **settings)


def run_case(program, workdir, version, case, help_text):
    name, arguments, kind, expected = case
    result = harness.run([program, *arguments], environment(workdir), cwd=workdir)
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
    elif result.stderr + result.stdout != expected + "\n":
        raise Failure(f"{name}: expected {expected!r} alone; {printed}")
    return result.stdout


def unwritten(program, workdir):
    for name, command, expected in UNWRITTEN:
        result = harness.run(["sh", "-c", command, program], environment(workdir), cwd=workdir)
        if result.returncode != 1 or result.stderr != expected + "\n":
            raise Failure(f"{name}: exit code {result.returncode}, expected 1; stderr {result.stderr!r}, "
                          f"expected {expected!r}")
        print(f"ok: {name}", flush=True)


def codesets(program, workdir):
    """An unknown option named in Russian, and the usage, in each codeset;
    the option as written in it, echoed in it too."""
    option = "--урок"
    utf8 = subprocess.run([program, option], env=environment(workdir), capture_output=True, timeout=harness.WAIT)
    for codeset, language, python_codec in CODESETS:
        env = environment(workdir, LOCPATH=os.path.join(workdir, "locales"))
        os.makedirs(env["LOCPATH"], exist_ok=True)
        if language != "C":
            locale = f"{language}.{codeset}"
            made = subprocess.run(["localedef", "-i", language, "-f", codeset, os.path.join(env["LOCPATH"], locale)],
                                  capture_output=True, text=True, timeout=harness.WAIT)
            if not os.path.isdir(os.path.join(env["LOCPATH"], locale)):
                raise Failure(f"localedef {locale}: {made.stderr.strip()} (the package locales holds its sources)")
            env.update(LC_ALL=locale)
        else:
            env.update(LC_ALL="C")
        written = option.encode(python_codec, errors="replace")
        result = subprocess.run([program, written], env=env, capture_output=True, timeout=harness.WAIT)
        expected = utf8.stderr.decode().encode(python_codec, errors="replace")
        if result.returncode != 2 or result.stderr != expected:
            raise Failure(f"{codeset}: exit code {result.returncode}; stderr {result.stderr[:300]!r}, expected "
                          f"{expected[:300]!r}")
        print(f"ok: {codeset}", flush=True)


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
        for check in (unwritten, codesets):
            try:
                check(program, workdir)
            except Failure as e:
                print(f"FAIL: {e}", flush=True)
                failures += 1
    print("FAIL" if failures else "PASS")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
