"""The error plots: one PNG per export, one column per view of the domain. Above, the error of the
64-bit result in ulps; below, the error of the 15-digit text in units of its 15th digit. Both on a
scale that is linear up to 1 and logarithmic beyond, with a dashed line at 0.5 (correctly rounded).
Answers with an infinite error (a true zero missed, NaN for a finite value) sit on a red row at the
top."""
import math

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

BLUE = "#1f5fa8"
ORANGE = "#d9822b"
RED = "#c0392b"


def _ticks(top):
    """0, 1 and at most about six powers of ten below `top`."""
    ticks, labels = [0, 1], ["0", "1"]
    decades = int(math.floor(math.log10(top))) - 1
    step = max(1, math.ceil(decades / 6))
    for k in range(step, decades + 1, step):
        ticks.append(10.0 ** k)
        labels.append(f"{10 ** k}" if k <= 3 else f"1e{k}")
    return ticks, labels


def _panel(ax, xs, errors, colour, x_scale, top):
    finite = [(x, e) for x, e in zip(xs, errors) if math.isfinite(e) and x is not None and math.isfinite(x)]
    infinite = [x for x, e in zip(xs, errors) if not math.isfinite(e) and x is not None and math.isfinite(x)]
    if finite:
        ax.scatter([p[0] for p in finite], [p[1] for p in finite], s=5, c=colour, alpha=0.55, linewidths=0,
                   rasterized=True)
    if infinite:
        ax.scatter(infinite, [top] * len(infinite), s=22, c=RED, marker="^", linewidths=0, label="infinite")
    ax.set_yscale("symlog", linthresh=1, linscale=0.9)
    ax.set_ylim(0, top * 3)
    ticks, labels = _ticks(top)
    if infinite:
        ticks, labels = ticks + [top], labels + ["∞"]
    ax.set_yticks(ticks)
    ax.set_yticklabels(labels)
    ax.minorticks_off()
    if x_scale == "log":
        ax.set_xscale("log")
    ax.axhline(0.5, color="#777", lw=0.7, ls="--")
    ax.grid(True, which="major", color="#ddd", lw=0.5)
    ax.tick_params(labelsize=7)


def plot_export(path, name, panels):
    """panels: list of dicts with title, x_label, x_scale, xs, errors (ulps), digit_errors."""
    columns = len(panels)
    figure, axes = plt.subplots(2, columns, figsize=(11, 4.8), squeeze=False, sharey="row")
    tops = [max([10.0] + [10 * e for p in panels for e in p[key] if math.isfinite(e)])
            for key in ("errors", "digit_errors")]
    for k, panel in enumerate(panels):
        upper, lower = axes[0][k], axes[1][k]
        _panel(upper, panel["xs"], panel["errors"], BLUE, panel["x_scale"], tops[0])
        _panel(lower, panel["xs"], panel["digit_errors"], ORANGE, panel["x_scale"], tops[1])
        upper.set_title(panel["title"], fontsize=8.5)
        lower.set_xlabel(panel["x_label"], fontsize=8)
        if k == 0:
            upper.set_ylabel("64-bit result (ulps)", fontsize=8)
            lower.set_ylabel("15-digit text\n(units of the 15th digit)", fontsize=8)
    figure.suptitle(name, fontsize=10, x=0.01, y=0.99, ha="left")
    figure.subplots_adjust(left=0.085, right=0.99, bottom=0.1, top=0.9, wspace=0.08, hspace=0.32)
    figure.savefig(path, dpi=90)
    plt.close(figure)
