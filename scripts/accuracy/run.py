"""The atlas generator: samples every computing export, measures, plots and writes the page.

    python3 -m accuracy --probe PATH --plugin PATH [--out DIR] [--quick] [--jobs N] [--only NAME,...]
"""
import argparse
import json
import multiprocessing
import os
import random
import shutil
import sys
import time

from . import exports, measure, page
from .probe import CONTROL_WORD, Probe

FULL_SCALE = 4          # samples per unit of an export's budget: about 430000 in all
QUICK_SCALE = 0.05      # about 5000 in all
QUICK_MINIMUM = 12      # samples per view in a quick run
CHUNK = 120             # samples per task

_probe = None


def _start_worker(probe_path, plugin_path):
    global _probe
    _probe = Probe(probe_path, plugin_path)


def _measure_task(task):
    name, shape, pieces = task
    plan = exports.PLANS[name]
    out = []
    for piece_index, samples in pieces:
        records = []
        for text, x, arguments in samples:
            outcome = measure.measure(_probe, plan, shape, text)
            records.append((measure.x_of(plan, x, arguments, outcome.values), text, outcome))
        out.append((piece_index, records))
    return name, out, sum(len(s) for _, s in pieces)


def _plot_task(task):
    from . import plots
    path, name, panels = task
    plots.plot_export(path, name, panels)
    return name


class Progress:
    """A progress bar on stderr: redrawn in place on a terminal, a line every tenth elsewhere."""

    def __init__(self, label, total):
        self.label, self.total, self.done = label, max(total, 1), 0
        self.started = time.monotonic()
        self.tty = sys.stderr.isatty()
        self.last_tenth = -1
        self._draw("")

    def advance(self, amount, note=""):
        self.done += amount
        self._draw(note)

    def _draw(self, note):
        fraction = min(self.done / self.total, 1.0)
        bar = "#" * int(fraction * 30)
        line = (f"{self.label:<9} [{bar:<30}] {fraction * 100:5.1f}% {self.done}/{self.total} "
                f"{time.monotonic() - self.started:5.1f}s {note}")
        if self.tty:
            sys.stderr.write("\r" + line[:110].ljust(110))
            sys.stderr.flush()
        elif int(fraction * 10) != self.last_tenth:
            self.last_tenth = int(fraction * 10)
            sys.stderr.write(line + "\n")
            sys.stderr.flush()

    def finish(self):
        if self.tty:
            sys.stderr.write("\n")


def sample_counts(plan, quick):
    total_share = sum(p.share for p in plan.pieces)
    counts = []
    for piece in plan.pieces:
        n = plan.budget * piece.share / total_share
        counts.append(max(QUICK_MINIMUM, round(n * QUICK_SCALE)) if quick else max(1, round(n * FULL_SCALE)))
    return counts


def make_tasks(plans, shapes, quick):
    tasks = []
    for plan in plans:
        shape = shapes[plan.name]
        rng = random.Random(plan.name)
        pieces = []
        for index, (piece, n) in enumerate(zip(plan.pieces, sample_counts(plan, quick))):
            samples = [(measure.argument_text(shape, arguments), x, arguments)
                       for arguments, x in piece.sample(rng, n)]
            if not plan.sequential:  # near the resolution of 64-bit floats samples can coincide
                seen = set()
                samples = [s for s in samples if not (s[0] in seen or seen.add(s[0]))]
            pieces.append((index, samples))
        if plan.sequential:
            tasks.append((plan.name, shape, pieces))
            continue
        for index, samples in pieces:
            for start in range(0, len(samples), CHUNK):
                tasks.append((plan.name, shape, [(index, samples[start:start + CHUNK])]))
    return tasks


def showcase(probe, plan, shape, case):
    outcome = measure.measure(probe, plan, shape, case.argument)
    values = {"answer": outcome.answer, "true": outcome.true, "ulps": page.format_ulps(outcome.error)}
    return {"argument": case.argument, "answer": outcome.answer, "true": outcome.true,
            "ulps": outcome.error, "status": outcome.status, "sentence": case.sentence.format(**values)}


def main(argv=None):
    parser = argparse.ArgumentParser(prog="accuracy", description=__doc__.splitlines()[0])
    parser.add_argument("--probe", required=True, help="the accuracy probe library")
    parser.add_argument("--plugin", required=True, help="the plug-in to measure (libfuncplug.so)")
    parser.add_argument("--out", default="build/accuracy", help="output folder (default build/accuracy)")
    parser.add_argument("--quick", action="store_true", help="a reduced sample, for the tests")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--only", default="", help="comma-separated exports (default: all)")
    options = parser.parse_args(argv)
    started = time.monotonic()

    probe = Probe(options.probe, options.plugin)
    catalogue = probe.catalogue()
    computing = [row for row in catalogue if row["arguments"] != "stub"]
    shapes = {row["name"]: row["arguments"] for row in computing}
    unknown = sorted(set(exports.PLANS) - set(shapes))
    unmeasured = [row["name"] for row in computing if row["name"] not in exports.PLANS]
    if unknown or unmeasured:
        print(f"accuracy: catalogue and atlas disagree: not in the catalogue {unknown}, "
              f"without a measurement {unmeasured}", file=sys.stderr)
        return 2
    names = [row["name"] for row in computing]
    if options.only:
        wanted = options.only.split(",")
        names = [n for n in names if n in wanted]
    plans = [exports.PLANS[n] for n in names]

    tasks = make_tasks(plans, shapes, options.quick)
    total = sum(len(s) for _, _, pieces in tasks for _, s in pieces)
    records = {plan.name: [[] for _ in plan.pieces] for plan in plans}
    progress = Progress("measuring", total)
    context = multiprocessing.get_context("fork")
    with context.Pool(options.jobs, initializer=_start_worker, initargs=(options.probe, options.plugin)) as pool:
        # The longest tasks first, so that two workers finish together.
        tasks.sort(key=lambda t: -sum(len(s) for _, s in t[2]) * (3 if exports.PLANS[t[0]].sequential else 1))
        for name, pieces, count in pool.imap_unordered(_measure_task, tasks):
            for index, piece_records in pieces:
                records[name][index].extend(piece_records)
            progress.advance(count, name)
    progress.finish()

    results = []
    drifted = []
    for plan in plans:
        every = [r for piece in records[plan.name] for r in piece]
        drifted += [(plan.name, text, o.answer) for _, text, o in every if o.status == measure.DRIFT]
        results.append({
            "name": plan.name,
            "shape": shapes[plan.name],
            "description": next(r["description"] for r in computing if r["name"] == plan.name),
            "fields": next(r["fields"] for r in computing if r["name"] == plan.name),
            "domain": plan.domain,
            "how": plan.how,
            "overall": measure.summarize(every),
            "pieces": [dict(title=p.title, **measure.summarize(records[plan.name][i])) for i, p in enumerate(plan.pieces)],
            "worst": [{"argument": t, "answer": o.answer, "true": o.true, "ulps": o.error}
                      for _, t, o in measure.worst(every)],
            "examples": {status: [{"argument": t, "answer": o.answer, "true": o.true}
                                  for _, t, o in measure.worst(every, status)]
                         for status in (measure.ZERO_MISSED, measure.NO_NUMBER, measure.POLE_HIT,
                                        measure.OUTSIDE, measure.FAILED, measure.OVERFLOW)},
            "showcases": [showcase(probe, plan, shapes[plan.name], case) for case in plan.why],
            "plot": f"plots/{plan.name}.png",
        })

    shutil.rmtree(os.path.join(options.out, "plots"), ignore_errors=True)
    os.makedirs(os.path.join(options.out, "plots"), exist_ok=True)
    plot_tasks = []
    for plan in plans:
        panels = []
        for piece, piece_records in zip(plan.pieces, records[plan.name]):
            shown = [(x, o) for x, _, o in piece_records if o.status in measure.MEASURED]
            panels.append({"title": piece.title, "x_label": piece.x_label, "x_scale": piece.x_scale,
                           "xs": [x for x, _ in shown], "errors": [o.error for _, o in shown],
                           "digit_errors": [o.digit_error for _, o in shown]})
        plot_tasks.append((os.path.join(options.out, "plots", f"{plan.name}.png"), plan.name, panels))
    progress = Progress("plotting", len(plot_tasks))
    with context.Pool(options.jobs) as pool:
        for name in pool.imap_unordered(_plot_task, plot_tasks):
            progress.advance(1, name)
    progress.finish()

    elapsed = time.monotonic() - started
    run = {"quick": options.quick, "samples": total, "seconds": round(elapsed, 1),
           "control_word": f"0x{CONTROL_WORD:04X}", "computing_exports": len(computing),
           "catalogue_exports": len(catalogue)}
    with open(os.path.join(options.out, "results.json"), "w") as f:
        json.dump({"run": run, "exports": results}, f, indent=1, default=_json_number)
    page.write(os.path.join(options.out, "index.html"), run, results)
    print(f"accuracy: {len(results)} exports, {total} samples, {elapsed:.0f}s -> "
          f"{os.path.join(options.out, 'index.html')}", file=sys.stderr)
    if drifted:
        print(f"accuracy: the probe disagrees with the plug-in on {len(drifted)} samples, e.g. "
              f"{drifted[:3]}", file=sys.stderr)
        return 1
    return 0


def _json_number(value):
    raise TypeError(f"not serializable: {value!r}")


if __name__ == "__main__":
    sys.exit(main())
