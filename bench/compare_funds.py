#!/usr/bin/env python3
"""The fund table command against the shell on files of 1 000 to 1 000 000 lines and 1 000 or
100 000 members: `dudiraridav --funds FILE` against `mawk ... FILE | sort` that makes the same
sums. Runs alternate between the two (A B A B ...), so that a load from other work on the
machine falls on both alike; prints the median of each, their ratio and each side's peak
resident memory (the highest of three more runs, read by GNU time).

Usage: compare_funds.py [-r RUNS] DUDIRARIDAV MAKE_FUNDS_FILE
"""

import argparse
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

LINES = (1_000, 10_000, 100_000, 1_000_000)
MEMBERS = (1_000, 100_000)
PEAK_RUNS = 3
AWK = ("NR>1{gsub(/\"/,\"\");s[$3]+=($2==\"in\")?$4:-$4}"
       "END{for(k in s)print k\",\"s[k]}")


def timed(args, env, shell=False):
    """Wall time in seconds of one run (its output dropped)."""
    start = time.perf_counter()
    proc = subprocess.run(args, env=env, shell=shell, stdout=subprocess.DEVNULL)
    elapsed = time.perf_counter() - start
    if proc.returncode != 0:
        sys.exit(f"{args} ended with status {proc.returncode}")
    return elapsed


def peak_kib(args, env):
    """Peak resident memory in KiB of one run, of its largest process for a pipeline. Read by
    GNU time: a process started from here would count this script's own memory (the kernel's
    peak of a process begins with that of the process it was forked from)."""
    with tempfile.NamedTemporaryFile("r") as report:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name, *args], env=env,
                       stdout=subprocess.DEVNULL, check=True)
        return int(report.read().split()[-1])


def sums(text):
    return sorted(line for line in text.decode().splitlines() if line != "member,net")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("-r", "--runs", type=int, default=15)
    parser.add_argument("program")
    parser.add_argument("maker")
    options = parser.parse_args()
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env.setdefault("LC_ALL", "C.UTF-8")
    dudi = ["setpriv", "--bounding-set=-sys_time", "--inh-caps=-sys_time",
            os.path.realpath(options.program), "--funds"]
    print(f"{'lines':>9} {'members':>8} | {'dudiraridav ms':>14} {'mawk|sort ms':>12} "
          f"{'ratio':>6} | {'dudi MiB':>8} {'shell MiB':>9}")
    with tempfile.TemporaryDirectory() as tmp:
        for members in MEMBERS:
            for lines in LINES:
                path = os.path.join(tmp, f"funds-{lines}-{members}.csv")
                subprocess.run([options.maker, path, str(lines), str(members)], check=True)
                shell = f"mawk -F, '{AWK}' {path} | sort"
                ours = subprocess.run(dudi + [path], env=env, capture_output=True, check=True)
                theirs = subprocess.run(shell, shell=True, env=env, capture_output=True,
                                        check=True)
                if sums(ours.stdout) != sums(theirs.stdout):
                    sys.exit(f"the two tables of {path} differ")
                times = {"dudi": [], "shell": []}
                for _ in range(options.runs):
                    times["dudi"].append(timed(dudi + [path], env))
                    times["shell"].append(timed(shell, env, shell=True))
                peaks = {"dudi": max(peak_kib(dudi + [path], env) for _ in range(PEAK_RUNS)),
                         "shell": max(peak_kib(["sh", "-c", shell], env)
                                      for _ in range(PEAK_RUNS))}
                ours_ms = statistics.median(times["dudi"]) * 1e3
                theirs_ms = statistics.median(times["shell"]) * 1e3
                print(f"{lines:>9} {members:>8} | {ours_ms:>14.1f} {theirs_ms:>12.1f} "
                      f"{ours_ms / theirs_ms:>6.2f} | {peaks['dudi'] / 1024:>8.1f} "
                      f"{peaks['shell'] / 1024:>9.1f}", flush=True)
                os.remove(path)
    print("ratio: dudiraridav's median over the shell's (below 1: faster than the shell). "
          "Peak memory: the largest of the runs; for the shell, its largest process.")


if __name__ == "__main__":
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    main()
