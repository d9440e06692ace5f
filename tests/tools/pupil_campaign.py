#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Random pupils on a large budget: runs many seeds of tst_randompupil, each
in a process of its own, a few at a time, and adds up what they did.

    pupil_campaign.py BINARY [--seeds N] [--first N] [--events N] [--jobs N]

Each pupil writes its result as JSON (PUPIL_RESULT); a seed fails when its
process fails, hangs (killed after two minutes) or leaves no result. Exits 1
when any seed failed, naming them.
"""

import argparse
import collections
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile
import time

SEQUENCE = ["Form1", "Form2", "Form3", "Form4", "Form5"]
HANG = 120  # seconds


def run_seed(binary, seed, events, folder):
    result_path = os.path.join(folder, f"seed-{seed}.json")
    env = {k: v for k, v in os.environ.items() if k != "PUPIL_TRACE"}
    env.update(PUPIL_SEED=str(seed), PUPIL_EVENTS=str(events), PUPIL_RESULT=result_path)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    try:
        done = subprocess.run([binary, "randomPupil", "-silent"], env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=HANG)
        output, code = done.stdout.decode(errors="replace"), done.returncode
    except subprocess.TimeoutExpired as hung:
        output, code = (hung.stdout or b"").decode(errors="replace") + "\n(hung, killed)", -9
    try:
        with open(result_path, encoding="utf-8") as f:
            result = json.load(f)
    except (OSError, ValueError):
        result = None
    if code != 0 or result is None or result["failed"]:
        return seed, None, f"--- seed {seed} failed (exit {code}):\n{output}"
    return seed, result, None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--seeds", type=int, default=500)
    parser.add_argument("--first", type=int, default=1)
    parser.add_argument("--events", type=int, default=2000)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    args = parser.parse_args()
    jobs = max(1, args.jobs)
    print(f"{args.seeds} seeds from {args.first}, {args.events} events each, {jobs} at a time", flush=True)

    started = time.monotonic()
    results, failed = [], []
    with tempfile.TemporaryDirectory() as folder, concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        runs = [pool.submit(run_seed, args.binary, seed, args.events, folder)
                for seed in range(args.first, args.first + args.seeds)]
        for run in concurrent.futures.as_completed(runs):
            seed, result, failure = run.result()
            if failure:
                failed.append(seed)
                print(failure, flush=True)
            else:
                results.append(result)
    seconds = time.monotonic() - started

    sent = sum(r["events"] for r in results)
    endings = collections.Counter(r["ending"] for r in results)
    reached = collections.Counter(r["reached"] for r in results)
    print(f"\nevents sent: {sent} over {args.seeds} seeds ({len(failed)} failed), {seconds:.1f} s wall time, "
          f"{sent / max(seconds, 0.001):.0f} events/s")
    print("endings:")
    for ending in sorted(endings):
        print(f"  {ending:<14} {endings[ending]}")
    print("furthest window reached:")
    for form in SEQUENCE:
        print(f"  {form:<14} {reached[form]}")
    print(f"runs that opened the About box: {sum(r['about'] > 0 for r in results)}, "
          f"the code table: {sum(r['table'] > 0 for r in results)}")
    print(f"retry messages: {sum(r['retries'] for r in results)}, "
          f"acceptance messages: {sum(r['acceptances'] for r in results)}")
    if failed:
        print("FAILED seeds: " + " ".join(str(s) for s in sorted(failed)))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
