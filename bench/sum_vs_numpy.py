#!/usr/bin/python3
"""getSum beside numpy on the same text, and the memory one list call takes.

Usage: /usr/bin/python3 bench/sum_vs_numpy.py [BUILD_DIR] [ROUNDS]   (default build/native, 11)

Time: SetFile + getSum + GetFile through the plug-in (libfuncplug.so, loaded with ctypes) beside
numpy.fromstring(text, sep='|').sum() on the same bytes, in one process, the two alternating
(their order swapped every round), for 10^6 values ddd.dddddd; then getSum over 10^7 values beside
10^6. Medians and spreads (min..max) of the rounds, in wall-clock time and in the thread's CPU time
(steadier on a loaded machine); the ratio of the sizes also as the median of each round's own
ratio, whose two calls ran under much the same load.

Memory: one getSum call over 10^6 and 10^7 values, each in a fresh process: the growth of its
resident set from before the text was made to the peak (VmHWM), beside the bound
2 x text + 8 bytes a value + 4 MiB (the caller's text, FileText's copy, the list).
"""
import ctypes
import os
import statistics
import subprocess
import sys
import time
import warnings

FIELDS_PER_PATTERN = 1000


def list_text(n):
    """n fields "ddd.dddddd" joined by "|" (n a multiple of 1000), made without a transient copy."""
    pattern = "|".join("%d.%06d" % (100 + i % 900, (i * 7919) % 1000000) for i in range(FIELDS_PER_PATTERN))
    return ((pattern + "|").encode() * (n // FIELDS_PER_PATTERN))[:-1]


def load(build):
    plugin = ctypes.CDLL(os.path.join(build, "libfuncplug.so"))
    plugin.SetFile.argtypes = [ctypes.c_char_p]
    plugin.GetFile.restype = ctypes.c_char_p
    return plugin


def get_sum(plugin, text):
    plugin.SetFile(text)
    plugin.getSum()
    return plugin.GetFile()


def status_kib(field):
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise RuntimeError("no " + field)


def peak_memory(build, n):
    """Runs in a fresh process: bytes of resident growth at the peak of one getSum call."""
    plugin = load(build)
    get_sum(plugin, b"1|2")  # code and small blocks in place before the baseline
    try:
        with open("/proc/self/clear_refs", "w") as clear:
            clear.write("5")  # the peak starts again from here
    except OSError:
        pass
    before = status_kib("VmRSS")
    text = b"123.456789|" * n  # n fields: a trailing "|" adds none
    result = get_sum(plugin, text)
    peak = status_kib("VmHWM")
    print(len(text), (peak - before) * 1024, result.decode())


def spread(values):
    return "%8.2f (%.2f..%.2f)" % (statistics.median(values), min(values), max(values))


def report(what, pairs, target=""):
    """Median and min..max of wall-clock and of CPU values."""
    print("  %-36s %s | %s  %s" % (what, spread([p[0] for p in pairs]), spread([p[1] for p in pairs]), target))


def main():
    if len(sys.argv) > 2 and sys.argv[1] == "--peak":
        peak_memory(sys.argv[2], int(sys.argv[3]))
        return
    build = sys.argv[1] if len(sys.argv) > 1 else "build/native"
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 11
    import numpy
    warnings.simplefilter("ignore", DeprecationWarning)
    plugin = load(build)

    def timed(f):
        """Wall-clock and thread CPU milliseconds of f()."""
        wall, cpu = time.perf_counter(), time.thread_time()
        f()
        return (time.perf_counter() - wall) * 1000, (time.thread_time() - cpu) * 1000

    million, ten_million = list_text(10**6), list_text(10**7)
    expected = float(numpy.fromstring(million, sep="|").sum())
    if abs(float(get_sum(plugin, million)) - expected) > 1e-6 * abs(expected):
        sys.exit("getSum and numpy disagree")

    plug, numpy_ = [], []
    for r in range(rounds):
        if r % 2 == 0:
            plug.append(timed(lambda: get_sum(plugin, million)))
            numpy_.append(timed(lambda: numpy.fromstring(million, sep="|").sum()))
        else:
            numpy_.append(timed(lambda: numpy.fromstring(million, sep="|").sum()))
            plug.append(timed(lambda: get_sum(plugin, million)))
    print("10^6 values, %d interleaved rounds, ms (wall-clock | thread CPU):" % rounds)
    report("getSum (SetFile, getSum, GetFile)", plug)
    report("numpy.fromstring(text, '|').sum()", numpy_)
    report("numpy / getSum, same round", [(n[0] / p[0], n[1] / p[1]) for n, p in zip(numpy_, plug)], "target >= 2")

    # The steady state at each size: every timed call follows one of the same size, so it reuses
    # the blocks that one faulted in (a call far smaller in between gives them back).
    small, large = [], []
    for r in range(rounds):
        get_sum(plugin, million)
        small.append(timed(lambda: get_sum(plugin, million)))
        get_sum(plugin, ten_million)
        large.append(timed(lambda: get_sum(plugin, ten_million)))
    print("10^7 values beside 10^6, %d interleaved rounds, ms (wall-clock | thread CPU):" % len(large))
    report("getSum 10^6", small)
    report("getSum 10^7", large)
    print("  %-36s %8.2f | %8.2f   target <= 11" % (
        "10^7 / 10^6, median of the rounds", statistics.median(l[0] / s[0] for l, s in zip(large, small)),
        statistics.median(l[1] / s[1] for l, s in zip(large, small))))
    for what, pick in (("medians", statistics.median), ("minima, the least disturbed rounds", min)):
        print("  %-36s %8.2f | %8.2f   target <= 11" % (
            "10^7 / 10^6, " + what, pick(l[0] for l in large) / pick(s[0] for s in small),
            pick(l[1] for l in large) / pick(s[1] for s in small)))

    print("peak memory of one getSum call, fresh process each (MiB):")
    for n in (10**6, 10**7):
        out = subprocess.run([sys.executable, __file__, "--peak", build, str(n)], capture_output=True, text=True,
                             check=True).stdout.split()
        text_bytes, grown = int(out[0]), int(out[1])
        bound = 2 * text_bytes + 8 * n + 4 * 2**20
        print("  %8d values, text %6.1f: %6.1f  bound %6.1f  (%.2f of it)" %
              (n, text_bytes / 2**20, grown / 2**20, bound / 2**20, grown / bound))


if __name__ == "__main__":
    main()
