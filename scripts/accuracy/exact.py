"""Exact values and error measures.

A reference value is an mpmath number computed at 50 significant digits, an exact Fraction or int,
or one of the markers below. Errors are measured against it:
  - the 64-bit result in units in the last place of the true value (the spacing of 64-bit floats
    at the true value: 2^(e-52) for a true value in [2^e, 2^(e+1)), at least 2^-1074);
  - the 15-digit text the same way, and also in units of the 15th significant digit of the true
    value, where 0.5 or less means the text is the true value correctly rounded to 15 digits
    (for a subnormal true value, the 15th digit of the smallest normal float).
A true value of exactly 0 has no ulp: a result that is not 0 there counts as an infinite error.
"""
import math
from fractions import Fraction

import mpmath

DIGITS = 50
mpmath.mp.dps = DIGITS
mpf = mpmath.mpf
INF = math.inf


class Marker:
    def __init__(self, name):
        self.name = name

    def __repr__(self):
        return self.name


POLE = Marker("pole")            # the true value is infinite
UNDEFINED = Marker("undefined")  # the argument lies outside the function's domain
BEYOND = Marker("beyond")        # the true value lies beyond the 64-bit range

MAX_DOUBLE = mpf(2) ** 1024 * (1 - mpf(2) ** -53)


def to_mpf(value):
    if isinstance(value, Fraction):
        return mpf(value.numerator) / value.denominator
    return mpf(value)


def is_zero(value):
    return value == 0


def ulp_of(true):
    """The spacing of 64-bit floats at the (non-zero, finite) true value."""
    _, e = mpmath.frexp(true)  # true = m 2^e, 0.5 <= |m| < 1
    return mpmath.ldexp(1, max(e - 1 - 52, -1074))


def ulps(result, true):
    """Error of a 64-bit float (or an exact decimal text value, as mpf) in ulps of `true`."""
    if is_zero(true):
        return 0.0 if result == 0 else INF
    if isinstance(result, float) and not math.isfinite(result):
        return INF
    if not mpmath.isfinite(result):
        return INF
    t = to_mpf(true)
    return float(abs(mpf(result) - t) / ulp_of(t))


def decimal_exponent(x):
    """floor(log10 |x|) for a non-zero x, exact at powers of ten."""
    x = abs(x)
    e = int(mpmath.floor(mpmath.log10(x)))
    while mpf(10) ** (e + 1) <= x:
        e += 1
    while mpf(10) ** e > x:
        e -= 1
    return e


SMALLEST_NORMAL = mpf(2) ** -1022


def digit_units(text_value, true):
    """Error of a text value in units of the 15th significant digit of `true`. A subnormal float
    has fewer than 15 significant digits: below the smallest normal float the unit stays that of
    the smallest normal float."""
    if is_zero(true):
        return 0.0 if text_value == 0 else INF
    if not mpmath.isfinite(text_value):
        return INF
    t = to_mpf(true)
    unit = mpf(10) ** (decimal_exponent(max(abs(t), SMALLEST_NORMAL)) - 14)
    return float(abs(text_value - t) / unit)


def text_value(text):
    """The exact value of a result text: plain decimal, or INF/-INF."""
    if text in ("INF", "-INF"):
        return mpmath.inf if text == "INF" else -mpmath.inf
    return mpf(text)


def exact(x):
    """A 64-bit float (or int) as an exact Fraction."""
    return Fraction(x)


def sqrt_of(fraction):
    if fraction < 0:
        return UNDEFINED
    return mpmath.sqrt(to_mpf(fraction))

