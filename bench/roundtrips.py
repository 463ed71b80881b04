#!/usr/bin/python3
"""Elementary round trips (SetFile, the export, GetFile) beside the C path (strtod, the libm function
on long double, snprintf "%.15Lg"), with the stages of each round trip.

Usage: /usr/bin/python3 bench/roundtrips.py [BUILD_DIR] [REPETITIONS]   (default build/bench, 9)
       (BUILD_DIR: a build with -DFUNCPLUG_BENCH=ON)

Runs the roundtrip_bench cases of funcplug_bench, repetitions randomly interleaved, and prints per
export the median CPU time per call and the spread (min..max) over the repetitions, and the ratio
of the medians (target: at most 0.5).
"""
import json
import statistics
import subprocess
import sys

EXPORTS = ["getsinus", "getHypot", "getPower", "getEAbs"]
STAGES = ["StageSetFile", "StageCut", "StageParse", "StageKernel", "StageFormat", "StageWriteBack"]


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/bench"
    repetitions = sys.argv[2] if len(sys.argv) > 2 else "9"
    out = subprocess.run(
        [build + "/funcplug_bench", "--benchmark_filter=^BM_(RoundTrip|CPath|Stage[A-Za-z]+)/",
         "--benchmark_repetitions=" + repetitions, "--benchmark_enable_random_interleaving=true",
         "--benchmark_min_time=0.2", "--benchmark_format=json"],
        capture_output=True, text=True, check=True).stdout
    runs = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") == "iteration":
            runs.setdefault(b["run_name"], []).append(b["cpu_time"])

    def spread(name):
        v = runs[name]
        return statistics.median(v), "%7.1f (%.1f..%.1f)" % (statistics.median(v), min(v), max(v))

    print("ns per call, CPU time, median (min..max) of %s repetitions:" % repetitions)
    print("  %-10s %-26s %-26s %s" % ("export", "round trip", "C path", "ratio (target <= 0.5)"))
    for e in EXPORTS:
        ours, ours_text = spread("BM_RoundTrip/" + e)
        c, c_text = spread("BM_CPath/" + e)
        print("  %-10s %-26s %-26s %.2f" % (e, ours_text, c_text, ours / c))
    print("stages, ns (median):")
    print("  %-10s " % "export" + " ".join("%10s" % s[5:] for s in STAGES))
    for e in EXPORTS:
        print("  %-10s " % e + " ".join("%10.1f" % statistics.median(runs["BM_%s/%s" % (s, e)]) for s in STAGES))


if __name__ == "__main__":
    main()
