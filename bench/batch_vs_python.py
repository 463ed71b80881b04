#!/usr/bin/python3
"""The batch host beside a Python loop on the same 200,000 lines getHypot<TAB>a|b.

Usage: /usr/bin/python3 bench/batch_vs_python.py [HOST] [ROUNDS] [--baseline OTHER_HOST]
       (default build/native/funcplug, 9 rounds)

HOST batch reads the lines from a file and writes its answers to a file; the alternative is a
/usr/bin/python3 loop that splits each line and prints '%.15g' % math.hypot(a, b). The two
alternate (their order swapped every round); with --baseline, another host (a build of an earlier
commit, say) runs in every round too. Medians and spreads (min..max) of the rounds, in wall-clock
time and in the CPU time of the process (user + system), and the ratios of the medians.
"""
import os
import random
import resource
import statistics
import subprocess
import sys
import tempfile
import time

LINES = 200000
PYTHON_LOOP = r"""
import math, sys
out = sys.stdout.write
for line in sys.stdin:
    a, b = line.rstrip('\n').split('\t', 1)[1].split('|')
    out('%.15g\n' % math.hypot(float(a), float(b)))
"""


def run(command, input_path, output_path):
    """Wall-clock and CPU seconds of one run."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    wall = time.perf_counter()
    with open(input_path, "rb") as stdin, open(output_path, "wb") as stdout:
        subprocess.run(command, stdin=stdin, stdout=stdout, check=True)
    wall = time.perf_counter() - wall
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu


def spread(values):
    return "%7.3f (%.3f..%.3f)" % (statistics.median(values), min(values), max(values))


def main():
    args = sys.argv[1:]
    baseline = None
    if "--baseline" in args:
        at = args.index("--baseline")
        baseline = args[at + 1]
        del args[at:at + 2]
    host = args[0] if args else "build/native/funcplug"
    rounds = int(args[1]) if len(args) > 1 else 9

    work = tempfile.mkdtemp()
    input_path = os.path.join(work, "lines.in")
    rng = random.Random(2026)
    with open(input_path, "w") as f:
        for _ in range(LINES):
            f.write("getHypot\t%.6f|%.6f\n" % (rng.uniform(0, 1000), rng.uniform(0, 1000)))

    runners = {"host": [host, "batch"], "python": ["/usr/bin/python3", "-c", PYTHON_LOOP]}
    if baseline:
        runners["baseline"] = [baseline, "batch"]
    times = {name: [] for name in runners}
    names = list(runners)
    for r in range(rounds):
        for name in (names if r % 2 == 0 else names[::-1]):
            times[name].append(run(runners[name], input_path, os.path.join(work, name + ".out")))

    with open(os.path.join(work, "host.out")) as f:
        answers = f.read().splitlines()
    if len(answers) != LINES or not all(a.startswith("ok\t") for a in answers):
        sys.exit("the host did not answer every line with ok")

    print("%d lines getHypot<TAB>a|b, %d interleaved rounds, seconds (wall-clock | CPU):" % (LINES, rounds))
    labels = {"host": host + " batch", "python": "python3 loop, '%.15g' % math.hypot",
              "baseline": (baseline or "") + " batch"}
    for name in names:
        print("  %-44s %s | %s" % (labels[name], spread([t[0] for t in times[name]]),
                                   spread([t[1] for t in times[name]])))

    def ratio(slow, fast, what, target):
        wall = statistics.median(t[0] for t in times[slow]) / statistics.median(t[0] for t in times[fast])
        cpu = statistics.median(t[1] for t in times[slow]) / statistics.median(t[1] for t in times[fast])
        print("  %-44s %7.2f | %7.2f   target >= %s" % (what, wall, cpu, target))

    ratio("python", "host", "python / host, medians", 2)
    if baseline:
        ratio("baseline", "host", "baseline / host, medians", 5)


if __name__ == "__main__":
    main()
