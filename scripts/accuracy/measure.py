"""Measuring samples: call the export, read its arguments as the plug-in read them, compare the
answer with the true value."""
import math
from dataclasses import dataclass, field

import mpmath

from . import exact
from .exact import BEYOND, POLE, UNDEFINED
from .probe import RETURNED, FAULT, MODULE_EXCEPTION, OUTCOMES_DIFFER, UNKNOWN_EXPORT

# Sample statuses. Only the first three enter the error statistics.
OK = "ok"                 # a number answered for a finite true value
ZERO_MISSED = "zero"      # the true value is exactly 0 and the answer is not
NO_NUMBER = "nan"         # NaN or an infinity answered for a finite true value
POLE_HIT = "pole"         # the true value is infinite
OUTSIDE = "outside"       # the arguments lie outside the function's domain
OVERFLOW = "beyond"       # the true value lies beyond the 64-bit range
FAILED = "failed"         # the export raised a module exception or faulted
DRIFT = "drift"           # the probe's value does not format to the plug-in's text
MEASURED = (OK, ZERO_MISSED, NO_NUMBER)


def format_argument(value):
    if isinstance(value, str):  # already a text
        return value
    if isinstance(value, int):
        return str(value)
    return repr(float(value))


def argument_text(shape, arguments):
    if shape in ("list of floats", "list of integers"):
        return "|".join(format_argument(v) for v in arguments[0])
    if shape == "float, then list of floats":
        return "|".join([format_argument(arguments[0])] + [format_argument(v) for v in arguments[1]])
    return "|".join(format_argument(v) for v in arguments)


def parse_arguments(probe, shape, text):
    """The arguments as the export reads them from `text`."""
    fields = text.split("|") if text else []
    if shape == "whole text: float":
        return (probe.parse_float(text),)
    if shape.startswith("cut: "):
        kinds = shape[len("cut: "):].split("|")
        fields += [""] * (len(kinds) - len(fields))
        return tuple(probe.parse_float(f) if k == "float" else probe.parse_int(f)
                     for k, f in zip(kinds, fields))
    if shape == "list of floats":
        return ([probe.parse_float(f) for f in fields],)
    if shape == "list of integers":
        return ([probe.parse_int(f) for f in fields],)
    if shape == "float, then list of floats":
        return (probe.parse_float(fields[0]) if fields else 0.0, [probe.parse_float(f) for f in fields[1:]])
    raise ValueError(f"unknown argument form {shape!r}")


@dataclass
class Outcome:
    status: str
    error: float = 0.0         # 64-bit result, ulps
    text_error: float = 0.0    # text, ulps
    digit_error: float = 0.0   # text, units of the 15th significant digit
    answer: str = ""
    true: str = ""
    values: list = field(default_factory=list)


def describe(true):
    if isinstance(true, tuple):
        return "|".join(describe(t) for t in true)
    if isinstance(true, exact.Marker):
        return true.name
    return mpmath.nstr(exact.to_mpf(true), 17)


def measure(probe, plan, shape, text):
    answer = probe.call(plan.name, text)
    true = plan.reference(*parse_arguments(probe, shape, text))
    outcome = Outcome(OK, answer=answer.text, true=describe(true), values=answer.values)
    if answer.outcome in (OUTCOMES_DIFFER, UNKNOWN_EXPORT) or (answer.outcome == RETURNED and not answer.text_matches):
        outcome.status = DRIFT
        outcome.answer = f"{answer.text} ({answer.message or 'the probe formats ' + str(answer.values)})"
        return outcome
    if answer.outcome in (MODULE_EXCEPTION, FAULT):
        outcome.status = FAILED
        outcome.answer = answer.message
        return outcome
    trues = true if isinstance(true, tuple) else (true,)
    if any(t is POLE for t in trues):
        outcome.status = POLE_HIT
        return outcome
    if any(t is UNDEFINED for t in trues):
        outcome.status = OUTSIDE
        return outcome
    if any(t is BEYOND for t in trues):
        outcome.status = OVERFLOW
        return outcome
    texts = answer.text.split("|")
    errors, text_errors, digit_errors = [], [], []
    for t, v, s in zip(trues, answer.values, texts):
        if not math.isfinite(v):
            outcome.status = NO_NUMBER
        elif exact.is_zero(t) and v != 0 and outcome.status == OK:
            outcome.status = ZERO_MISSED
        errors.append(exact.ulps(v, t))
        tv = exact.text_value(s)
        text_errors.append(exact.ulps(tv, t))
        digit_errors.append(exact.digit_units(tv, t))
    outcome.error, outcome.text_error, outcome.digit_error = max(errors), max(text_errors), max(digit_errors)
    return outcome


def x_of(plan, arguments_x, arguments, values):
    if arguments_x is not None:
        return arguments_x
    return plan.x_from_answer(arguments, values) if plan.x_from_answer else 0.0


# ---- statistics ----------------------------------------------------------------------------------

def quantile(sorted_values, q):
    if not sorted_values:
        return 0.0
    return sorted_values[min(len(sorted_values) - 1, int(q * (len(sorted_values) - 1) + 0.5))]


def summarize(records):
    """Statistics of a list of (x, argument text, Outcome)."""
    measured = [o for _, _, o in records if o.status in MEASURED]
    errors = sorted(o.error for o in measured)
    text_errors = sorted(o.text_error for o in measured)
    digit_errors = [o.digit_error for o in measured]
    counts = {}
    for _, _, o in records:
        counts[o.status] = counts.get(o.status, 0) + 1
    return {
        "samples": len(records),
        "measured": len(measured),
        "max": errors[-1] if errors else 0.0,
        "median": quantile(errors, 0.5),
        "p99": quantile(errors, 0.99),
        "text_max": text_errors[-1] if text_errors else 0.0,
        "text_median": quantile(text_errors, 0.5),
        "digit_max": max(digit_errors) if digit_errors else 0.0,
        "text_rounded": (sum(1 for d in digit_errors if d <= 0.5) / len(digit_errors)) if digit_errors else 1.0,
        "counts": counts,
    }


def worst(records, status=None, k=3):
    """Up to k samples of a status (default: the largest measured errors)."""
    if status is None:
        chosen = sorted((r for r in records if r[2].status in MEASURED), key=lambda r: -r[2].error)
    else:
        chosen = [r for r in records if r[2].status == status]
    return chosen[:k]

