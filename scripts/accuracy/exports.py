"""What the atlas measures for each computing export: where it samples the arguments, the true
value of the same mathematical function at the parsed arguments, and what the page says about it.

Every circular, hyperbolic and inverse export reads its argument in degrees; its true value here is
the exact function of x·π/180 (π to 50 digits), not of the extended value the conversion rounds to,
so the loss from that conversion is part of the measured error.
"""
import math
from dataclasses import dataclass, field
from fractions import Fraction

import mpmath

from .exact import BEYOND, POLE, UNDEFINED, exact, mpf, sqrt_of, to_mpf


# ---- what an export section is made of -----------------------------------------------------------

@dataclass
class Piece:
    """One view of the domain: a sampler and the x axis its plot panel uses.

    `sample(rng, n)` returns n pairs (arguments, x), the arguments as the export's fields take them
    (floats, ints or lists) and x the sample's position on this panel's axis (None: computed from
    the answer by the export's `x_from_answer`)."""
    title: str
    x_label: str
    sample: object
    x_scale: str = "linear"
    share: float = 1.0  # share of the export's sample budget


@dataclass
class Showcase:
    """An argument that shows the cause of an error, and the sentence that explains it. The
    sentence may use {answer} (the plug-in's text), {true} (the true value) and {ulps}."""
    argument: str
    sentence: str


@dataclass
class Plan:
    """How one export is measured."""
    name: str
    reference: object          # parsed arguments -> true value (or a tuple of two for a pair result)
    pieces: list
    domain: str                # where the numbers hold, as a reader would say it
    how: str                   # the computation, in one sentence
    why: list = field(default_factory=list)
    budget: int = 2400         # relative sample size (run.py scales it for full and quick runs)
    sequential: bool = False   # the samples depend on each other (the generator's state)
    x_from_answer: object = None


PLANS = {}


def plan(name, reference, pieces, domain, how, why=(), **options):
    PLANS[name] = Plan(name, reference, list(pieces), domain, how, list(why), **options)


# ---- samplers ------------------------------------------------------------------------------------

def log_uniform(rng, lo, hi):
    return 10.0 ** rng.uniform(lo, hi)


def signed(rng, value):
    return value if rng.random() < 0.5 else -value


def uniform(lo, hi, grid=None):
    """x uniform in [lo, hi]; the first samples are `grid` (a step) points when given."""
    def sample(rng, n):
        xs = []
        if grid:
            first, last = math.ceil(lo / grid), math.floor(hi / grid)
            count = min(last - first + 1, max(n // 3, 1))
            picks = sorted({first + round(i * (last - first) / max(count - 1, 1)) for i in range(count)})
            xs = [float(k * grid) for k in picks]
        xs += [rng.uniform(lo, hi) for _ in range(n - len(xs))]
        return [((x,), x) for x in xs]
    return sample


def magnitudes(lo, hi, negative=True):
    """x = ±10^u with u uniform in [lo, hi]; plotted against log10|x|."""
    def sample(rng, n):
        out = []
        for _ in range(n):
            u = rng.uniform(lo, hi)
            x = 10.0 ** u
            if x == 0 or math.isinf(x):
                continue
            out.append(((signed(rng, x) if negative else x,), math.log10(x)))
        return out
    return sample


def near(centres, lo, hi, relative=False):
    """x = c ± 10^u (or c·(1 ± 10^u)) for c among `centres`, u uniform in [lo, hi]; plotted
    against log10 of the distance from c."""
    def sample(rng, n):
        out = []
        for _ in range(n):
            c = rng.choice(centres)
            d = 10.0 ** rng.uniform(lo, hi)
            x = c * (1 + signed(rng, d)) if relative else c + signed(rng, d)
            gap = abs(x - c) / (abs(c) if relative else 1)
            if gap == 0:
                continue
            out.append(((x,), math.log10(gap)))
        return out
    return sample


def radians(x):
    return mpf(x) * mpmath.pi / 180


ONE_RADIAN = 180 / math.pi  # in degrees, the largest argument of the inverse functions


def inside_unit(rng, n, lo, hi, plot):
    """Degrees whose radians lie strictly inside (-1, 1): 1 - |x·π/180| = 10^u, u in [lo, hi]."""
    out = []
    while len(out) < n:
        u = rng.uniform(lo, hi)
        x = signed(rng, float(mpf(1 - 10.0 ** u) * 180 / mpmath.pi))
        gap = 1 - abs(radians(x))
        if gap > 0:
            out.append(((x,), float(mpmath.log10(gap)) if plot == "gap" else x))
    return out


def beyond_one(rng, n, lo, hi):
    """Degrees whose radians exceed 1: x·π/180 - 1 = 10^u."""
    out = []
    while len(out) < n:
        u = rng.uniform(lo, hi)
        x = float((1 + mpf(10.0) ** u) * 180 / mpmath.pi)
        gap = radians(x) - 1
        if gap > 0:
            out.append(((x,), float(mpmath.log10(gap))))
    return out


# ---- angle conversions ---------------------------------------------------------------------------

CONVERSION_HOW = ("One rounded extended multiplication by the extended value nearest {c}, then the "
                  "rounding to a 64-bit float.")

plan("getDegToRad", lambda x: mpf(x) * mpmath.pi / 180,
     [Piece("two turns", "x (degrees)", uniform(-720, 720, grid=15)),
      Piece("any magnitude", "log10 |x|", magnitudes(-300, 300))],
     "every finite x", CONVERSION_HOW.format(c="π/180"))
plan("getRadToDeg", lambda x: mpf(x) * 180 / mpmath.pi,
     [Piece("two turns", "x (radians)", uniform(-4 * math.pi, 4 * math.pi)),
      Piece("any magnitude", "log10 |x|", magnitudes(-300, 306))],
     "|x| up to 1e306 (beyond about 3.1e306 the result leaves the 64-bit range)",
     CONVERSION_HOW.format(c="180/π"))
plan("getGradToRad", lambda x: mpf(x) * mpmath.pi / 200,
     [Piece("two turns", "x (grads)", uniform(-800, 800, grid=25)),
      Piece("any magnitude", "log10 |x|", magnitudes(-300, 300))],
     "every finite x", CONVERSION_HOW.format(c="π/200"))
plan("getRadToGrad", lambda x: mpf(x) * 200 / mpmath.pi,
     [Piece("two turns", "x (radians)", uniform(-4 * math.pi, 4 * math.pi)),
      Piece("any magnitude", "log10 |x|", magnitudes(-300, 306))],
     "|x| up to 1e306",
     "One rounded extended multiplication by 63.661977236758134305, one extended ulp below the "
     "value nearest 200/π (too small to show in the 64-bit result), then the rounding to a 64-bit "
     "float.")
plan("getCycleToRad", lambda x: mpf(x) * 2 * mpmath.pi,
     [Piece("two turns", "x (cycles)", uniform(-2, 2, grid=0.125)),
      Piece("any magnitude", "log10 |x|", magnitudes(-300, 307))],
     "|x| up to 1e307", CONVERSION_HOW.format(c="2π"))
plan("getRadToCycle", lambda x: mpf(x) / (2 * mpmath.pi),
     [Piece("two turns", "x (radians)", uniform(-4 * math.pi, 4 * math.pi)),
      Piece("any magnitude", "log10 |x|", magnitudes(-300, 308))],
     "every finite x",
     "One rounded extended division by the extended value nearest 2π, then the rounding to a "
     "64-bit float.")


# ---- circular functions of degrees ---------------------------------------------------------------

def sine_of_degrees(x):
    return mpmath.sinpi(mpf(x) / 180)


def cosine_of_degrees(x):
    return mpmath.cospi(mpf(x) / 180)


def tangent_of_degrees(x):
    c = cosine_of_degrees(x)
    return POLE if c == 0 else sine_of_degrees(x) / c


def cotangent_of_degrees(x):
    s = sine_of_degrees(x)
    return POLE if s == 0 else cosine_of_degrees(x) / s


CONVERSION_LOSS = (
    "The conversion x·π/180 is rounded to 64 significant bits before the circular function sees "
    "it: an absolute error of up to 2^-65·|x·π/180| that no later step can undo. Where the result "
    "is near a zero of the function, or |x| is large, that error is the whole answer.")

LARGE = Piece("large arguments", "log10 |x|", magnitudes(2.6, 18), share=0.5)

plan("getsinus", sine_of_degrees,
     [Piece("one and a half turns", "x (degrees)", uniform(-540, 540, grid=15)),
      Piece("near the zeros 0, ±180, 360", "log10 |x - zero|", near([180.0, -180.0, 360.0], -13, 0.5)),
      LARGE],
     "|x| up to 1e18 degrees; NaN from about 5.3e20 on (the radians pass 2^63)",
     "FSINCOS of the extended value DegToRad(x) = x·(π/180 rounded to 64 bits), rounded to 64 bits.",
     [Showcase("180", "getsinus(180) answers {answer}, not 0: 180 degrees convert to the extended "
               "value nearest π, and the sine there is the distance from π, about -5.4e-20. "
               + CONVERSION_LOSS),
      Showcase("1e15", "At 1e15 degrees the answer {answer} is {ulps} ulps from the true {true}: "
               "the radians 1.7e13 carry an absolute error of about 1e-6.")])
plan("getcosinus", cosine_of_degrees,
     [Piece("one and a half turns", "x (degrees)", uniform(-540, 540, grid=15)),
      Piece("near the zeros ±90, 270", "log10 |x - zero|", near([90.0, -90.0, 270.0], -13, 0.5)),
      LARGE],
     "|x| up to 1e18 degrees; NaN from about 5.3e20 on",
     "FSINCOS of DegToRad(x), the cosine, rounded to 64 bits.",
     [Showcase("90", "getcosinus(90) answers {answer}, not 0: 90 degrees convert to the extended "
               "value nearest π/2, whose cosine is its distance from π/2. " + CONVERSION_LOSS)])
plan("gettangens", tangent_of_degrees,
     [Piece("one and a half turns", "x (degrees)", uniform(-540, 540, grid=15)),
      Piece("near the zeros 0, 180", "log10 |x - zero|", near([180.0, -180.0], -13, 0.5), share=0.7),
      Piece("near the poles ±90", "log10 |x - pole|", near([90.0, -90.0], -13, 0.5), share=0.7),
      LARGE],
     "|x| up to 1e18 degrees, poles excluded",
     "FPTAN of DegToRad(x), rounded to 64 bits.",
     [Showcase("90", "gettangens(90) answers {answer} where the true function has a pole: the "
               "extended value nearest π/2 lies just above it."),
      Showcase("180", "gettangens(180) answers {answer}, not 0. " + CONVERSION_LOSS)])
plan("getCoTan", cotangent_of_degrees,
     [Piece("one and a half turns", "x (degrees)", uniform(-540, 540, grid=15)),
      Piece("near the zeros ±90", "log10 |x - zero|", near([90.0, -90.0], -13, 0.5), share=0.7),
      Piece("near the poles 180, -180", "log10 |x - pole|", near([180.0, -180.0], -13, 0.5), share=0.7),
      LARGE],
     "|x| up to 1e18 degrees, poles excluded (0 gives INF: the division by zero is masked)",
     "FPTAN of DegToRad(x), then 1/tan in extended, rounded to 64 bits.",
     [Showcase("90", "getCoTan(90) answers {answer}, not 0. " + CONVERSION_LOSS),
      Showcase("180", "getCoTan(180) answers {answer} where the true function has a pole.")])


# ---- inverse circular functions of a degree-converted argument -----------------------------------

def in_unit(x, f):
    r = radians(x)
    return UNDEFINED if abs(r) > 1 else f(r)


EDGE_LOSS = (
    "Near ±1 radian the slope of the function is unbounded: the conversion's relative error of "
    "up to 2^-65, and the cancellation in 1 - x·x, grow into many ulps of the result.")

plan("getArcSin", lambda x: in_unit(x, mpmath.asin),
     [Piece("whole domain", "x (degrees)", uniform(-57.29, 57.29)),
      Piece("near ±1 radian", "log10(1 - |x·π/180|)", lambda rng, n: inside_unit(rng, n, -16, -0.5, "gap")),
      Piece("tiny arguments", "log10 |x|", magnitudes(-300, 0), share=0.5)],
     "|x| < 180/π (= 57.2957795130823 degrees, one radian)",
     "ArcTan2(x, sqrt(1 - x·x)) of the radians, FPATAN in extended, rounded to 64 bits.",
     [Showcase("57.2957795130823", "getArcSin(57.2957795130823) answers {answer}; the true value "
               "is {true} ({ulps} ulps). " + EDGE_LOSS)])
plan("getArcCos", lambda x: in_unit(x, mpmath.acos),
     [Piece("whole domain", "x (degrees)", uniform(-57.29, 57.29)),
      Piece("near ±1 radian", "log10(1 - |x·π/180|)", lambda rng, n: inside_unit(rng, n, -16, -0.5, "gap")),
      Piece("tiny arguments", "log10 |x|", magnitudes(-300, 0), share=0.5)],
     "|x| < 180/π (one radian)",
     "ArcTan2(sqrt(1 - x·x), x) of the radians, rounded to 64 bits.",
     [Showcase("57.2957795130823", "getArcCos(57.2957795130823) answers {answer}; the true value "
               "is {true} ({ulps} ulps). " + EDGE_LOSS)])


def angle_samples(rng, n):
    out = []
    for _ in range(n):
        theta = rng.uniform(-math.pi, math.pi)
        r = log_uniform(rng, -5, 5)
        out.append(((r * math.sin(theta), r * math.cos(theta)), theta))
    axes = [(0.0, 1.0), (1.0, 0.0), (0.0, -1.0), (-1.0, 0.0), (1.0, 1.0), (1.0, -1.0), (-1.0, -1.0)]
    return [((y, x), math.atan2(y, x)) for y, x in axes] + out[len(axes):]


def ratio_samples(rng, n):
    out = []
    for _ in range(n):
        x = signed(rng, log_uniform(rng, -100, 100))
        y = signed(rng, abs(x) * log_uniform(rng, -150, 150))
        out.append(((y, x), math.log10(abs(y / x))))
    return out


plan("getArcTan2", lambda y, x: mpmath.atan2(mpf(y), mpf(x)),
     [Piece("angles, radius 1e-5 to 1e5", "angle of (x, y) (radians)", angle_samples),
      Piece("extreme ratios", "log10 |y/x|", ratio_samples, share=0.5)],
     "y and x up to 1e250 in magnitude, any quadrant",
     "FPATAN of the two converted coordinates; both carry the same factor π/180, so the angle is "
     "that of (x, y) up to the two roundings of the conversion.")


# ---- hypotenuse ----------------------------------------------------------------------------------

def hypot_ratio(rng, n):
    out = []
    for _ in range(n):
        x = signed(rng, log_uniform(rng, -100, 100))
        y = signed(rng, abs(x) * log_uniform(rng, -20, 20))
        out.append(((x, y), math.log10(abs(y / x))))
    return out


def hypot_magnitude(rng, n):
    out = []
    for _ in range(n):
        x = signed(rng, log_uniform(rng, -300, 300))
        y = signed(rng, abs(x) * log_uniform(rng, -1, 1))
        out.append(((x, y), math.log10(abs(x))))
    return out


plan("getHypot", lambda x, y: mpmath.sqrt(mpf(x) ** 2 + mpf(y) ** 2),
     [Piece("ratio of the legs", "log10 |y/x|", hypot_ratio),
      Piece("any magnitude", "log10 |x|", hypot_magnitude, share=0.5)],
     "legs up to 1e300",
     "L·sqrt(1 + (S/L)²) with S and L the smaller and larger magnitude, in extended.")


# ---- hyperbolic functions of degrees -------------------------------------------------------------

SMALL_HYPERBOLIC = (
    "{name} of a small argument is formed as the difference of two nearly equal terms (no series "
    "branch), so the absolute error of about 2^-64 of those terms becomes a relative error of "
    "2^-64/|x| in radians.")

plan("getCosh", lambda x: mpmath.cosh(radians(x)),
     [Piece("whole range", "x (degrees)", uniform(-40700, 40700)),
      Piece("small arguments", "log10 |x|", magnitudes(-300, 2), share=0.5)],
     "|x| up to 40700 degrees (710 radians); beyond about 40707 the result overflows",
     "e^x/2 + 0.25/(e^x/2) of the converted argument, in extended.")
plan("getSinh", lambda x: mpmath.sinh(radians(x)),
     [Piece("whole range", "x (degrees)", uniform(-40700, 40700)),
      Piece("small arguments", "log10 |x|", magnitudes(-300, 2), share=0.8)],
     "|x| up to 40700 degrees",
     "e^x/2 - 0.25/(e^x/2) of the converted argument, in extended.",
     [Showcase("1e-10", "getSinh(1e-10) answers {answer}; the true value is {true}, {ulps} ulps "
               "away. " + SMALL_HYPERBOLIC.format(name="Sinh"))])
plan("getTanh", lambda x: mpmath.tanh(radians(x)),
     [Piece("whole range", "x (degrees)", uniform(-3000, 3000)),
      Piece("small arguments", "log10 |x|", magnitudes(-300, 3), share=0.8)],
     "every finite x",
     "(E² - 1)/(E² + 1) with E = e^x of the converted argument, in extended; ±1 beyond 5678.2 "
     "radians.",
     [Showcase("1e-10", "getTanh(1e-10) answers {answer}; the true value is {true}, {ulps} ulps "
               "away. E² - 1 is a difference of nearly equal terms for a small argument."),
      Showcase("1e-20", "getTanh(1e-20) answers {answer}: e^x rounds to exactly 1 for radians "
               "below 2^-65, so E² - 1 is 0.")])
plan("getArcCosh", lambda x: UNDEFINED if radians(x) < 1 else mpmath.acosh(radians(x)),
     [Piece("just above one radian", "log10(x·π/180 - 1)", lambda rng, n: beyond_one(rng, n, -16, 0)),
      Piece("large arguments", "log10 x", magnitudes(1.76, 300, negative=False))],
     "x > 180/π (one radian) up to 1e300; below it the export answers 0 where the function is "
     "undefined",
     "ln(x + sqrt((x-1)(x+1))) of the radians, or ln 2 + ln x above 1e10, in extended.",
     [Showcase("57.29577951308233", "getArcCosh(57.29577951308233) answers {answer}; the true "
               "value is {true} ({ulps} ulps). Near 1 radian the slope of arcosh is unbounded and "
               "magnifies the conversion's rounding."),
      Showcase("30", "getArcCosh(30) answers {answer}: 30 degrees are 0.52 radians, outside the "
               "domain, and the kernel answers 0 instead of NaN.")])
plan("getArcSinh", lambda x: mpmath.asinh(radians(x)),
     [Piece("any magnitude", "log10 |x|", magnitudes(-300, 300)),
      Piece("moderate arguments", "x (degrees)", uniform(-1000, 1000), share=0.5)],
     "every finite x",
     "LnXP1(a + a²/(sqrt(a²+1) + 1)) of a = |radians| rounded to a 64-bit float (EAbs), or "
     "ln 2 + ln a above 1e10.",
     [Showcase("61.03548302020795", "getArcSinh(61.03548302020795) is {ulps} ulps from the true "
               "value: the argument passes through EAbs, which takes a 64-bit float, so the "
               "extended radians are rounded to 53 bits before the logarithm, adding up to half "
               "an ulp to the final rounding.")])
plan("getArcTanh", lambda x: in_unit(x, lambda r: POLE if abs(r) == 1 else mpmath.atanh(r)),
     [Piece("whole domain", "x (degrees)", uniform(-57.29, 57.29)),
      Piece("near ±1 radian", "log10(1 - |x·π/180|)", lambda rng, n: inside_unit(rng, n, -15, -0.5, "gap")),
      Piece("tiny arguments", "log10 |x|", magnitudes(-300, 0), share=0.5)],
     "|x| < 180/π (one radian); at 57.29577951308232 and beyond the pole value overflows to INF",
     "0.5·LnXP1(2a/(1 - a)) of a = |radians| rounded to a 64-bit float (EAbs).",
     [Showcase("57.2957795130823", "getArcTanh(57.2957795130823) answers {answer}; the true value "
               "is {true} ({ulps} ulps): near the pole the rounding of the radians to a 64-bit "
               "float (EAbs) moves the argument by up to 2^-54, and artanh magnifies it by "
               "1/(1 - a²).")])


# ---- exponential and logarithms ------------------------------------------------------------------

plan("getExp", lambda x: mpmath.exp(mpf(x)),
     [Piece("whole range", "x", uniform(-745, 709.78)),
      Piece("small arguments", "log10 |x|", magnitudes(-300, 0), share=0.5)],
     "x up to 709.78 (beyond it the result overflows); below -708.4 the result is subnormal",
     "2^(x·log2 e) through FRNDINT, F2XM1 and FSCALE, in extended; y = x·log2 e is rounded first, "
     "an absolute error that grows with |x| and takes the error past half an ulp for large |x|.")


def log1p_of(x):
    return UNDEFINED if x <= -1 else mpmath.log1p(mpf(x))


plan("getLnXP1", log1p_of,
     [Piece("positive x", "log10 x", magnitudes(-300, 300, negative=False)),
      Piece("negative x", "log10 |x|", lambda rng, n: [((-x,), lx) for (x,), lx in magnitudes(-300, -0.01, negative=False)(rng, n)]),
      Piece("near -1", "log10(1 + x)", near([-1.0], -16, -0.5), share=0.5)],
     "x > -1",
     "FYL2XP1 for 0 <= x < 0.25; otherwise FYL2X of the extended sum 1 + x.",
     [Showcase("-1e-20", "getLnXP1(-1e-20) answers {answer}; the true value is {true}: for a "
               "negative x the sum 1 + x is rounded to extended first, and 1 - 1e-20 rounds to 1."),
      Showcase("-1e-10", "getLnXP1(-1e-10) is {ulps} ulps off for the same reason: the sum keeps "
               "only 64 bits, about 34 of them for x.")])


def log_of(base_log):
    def reference(x):
        return UNDEFINED if x <= 0 else base_log(mpf(x))
    return reference


LOG_PIECES = [Piece("any magnitude", "log10 x", magnitudes(-323, 308, negative=False)),
              Piece("near 1", "log10 |x - 1|", near([1.0], -16, -0.5), share=0.5)]
plan("getLog10", log_of(mpmath.log10), LOG_PIECES, "x > 0, subnormals included",
     "FYL2X of x with the multiplier log10 2 (FLDLG2), rounded to 64 bits.")
plan("getLog2", log_of(lambda x: mpmath.log(x, 2)), LOG_PIECES, "x > 0, subnormals included",
     "FYL2X of x with the multiplier 1, rounded to 64 bits.")


def logn_of(base, x):
    if base <= 0 or x <= 0 or base == 1:
        return UNDEFINED
    return mpmath.log(mpf(x)) / mpmath.log(mpf(base))


def logn_any(rng, n):
    out = []
    for _ in range(n):
        base = rng.choice([2.0, 10.0, math.e, 0.5, log_uniform(rng, -100, 100)])
        if base == 1:
            continue
        lx = rng.uniform(-300, 300)
        out.append(((base, 10.0 ** lx), lx))
    return out


def logn_base_near_one(rng, n):
    out = []
    for _ in range(n):
        gap = log_uniform(rng, -15, -1)
        base = 1 + signed(rng, gap)
        out.append(((base, log_uniform(rng, -50, 50)), math.log10(gap)))
    return out


plan("getLogN", logn_of,
     [Piece("any x, common and random bases", "log10 x", logn_any),
      Piece("bases near 1", "log10 |base - 1|", logn_base_near_one, share=0.5)],
     "base > 0, base ≠ 1, x > 0",
     "log2 x / log2 base, both FYL2X, divided in extended.")


def power_of(base, exponent):
    b, e = mpf(base), mpf(exponent)
    if b == 0:
        return UNDEFINED if e < 0 else (mpf(1) if e == 0 else mpf(0))
    if b < 0 and e != int(e):
        return UNDEFINED
    if b < 0:
        value = (-b) ** e * (-1 if int(e) % 2 else 1)
    else:
        value = b ** e
    return BEYOND if abs(value) > 1.79e308 else value


def power_general(rng, n):
    out = []
    while len(out) < n:
        base = log_uniform(rng, -3, 3)
        if abs(math.log10(base)) < 1e-3:
            continue
        target = rng.uniform(-300, 300)
        exponent = target / math.log10(base)
        if exponent == int(exponent):
            continue
        out.append(((base, exponent), target))
    return out


def power_integral(rng, n):
    out = []
    while len(out) < n:
        base = signed(rng, log_uniform(rng, -1, 1))
        k = rng.randint(-280, 280)
        if abs(k * math.log10(abs(base))) > 300:
            continue
        out.append(((base, float(k)), float(k)))
    return out


plan("getPower", power_of,
     [Piece("non-integral exponents, any result", "log10 of the result", power_general),
      Piece("integral exponents (repeated squaring)", "exponent", power_integral, share=0.6)],
     "base > 0 with results from 1e-300 to 1e300; negative bases with integral exponents",
     "IntPower (repeated squaring in extended) for integral exponents up to 2^31 - 1, else "
     "Exp(exponent·ln base).",
     [Showcase("0.003190054365096178|-112.37265286361199", "getPower(0.003190054365096178|"
               "-112.37265286361199) is {ulps} ulps from the true value: the result is "
               "e^(y·ln b) with y·ln b = 646, and the rounding of ln b and of y·ln b to 64 bits "
               "is an absolute error of the exponent that grows with its size, on top of the "
               "final rounding.")])


# ---- square root, square, absolute value, rounding, splitting ------------------------------------

def squares_of_integers(rng, n):
    out = []
    for _ in range(n):
        k = rng.randint(1, 2 ** 26)
        out.append(((float(k * k),), math.log10(k * k)))
    return out


plan("getSqrt", lambda x: UNDEFINED if x < 0 else mpmath.sqrt(mpf(x)),
     [Piece("any magnitude", "log10 x", magnitudes(-323, 308, negative=False)),
      Piece("squares of integers", "log10 x", squares_of_integers, share=0.3)],
     "x >= 0, subnormals included",
     "FSQRT in extended, then the rounding to a 64-bit float: two roundings, which can miss the "
     "correctly rounded result when the first one lands on a midpoint of the second.")
plan("getSqr", lambda x: BEYOND if abs(x) > 1.3407807929942596e154 else exact(x) * exact(x),
     [Piece("any magnitude", "log10 |x|", magnitudes(-170, 154))],
     "|x| up to 1.34e154 (beyond it the square leaves the 64-bit range)",
     "x·x in extended, then the rounding to a 64-bit float: the same double rounding as getSqrt.")
def near_midpoints(rng, n):
    """Decimal texts of 16 digits ending in 5: their floats lie next to a midpoint between two
    15-digit decimals, where the formatter's own rounding decides the 15th digit."""
    out = []
    for _ in range(n):
        digits = str(rng.randint(10 ** 14, 10 ** 15 - 1)) + "5"
        e = rng.randint(-300, 290)
        out.append(((f"{digits[0]}.{digits[1:]}e{e}",), float(e)))
    return out


def below_powers_of_ten(rng, n):
    """Floats just below a power of ten, where the formatter's scaled value has only 14 digits
    before its last rounding."""
    out = []
    for _ in range(n):
        gap = log_uniform(rng, -16, -13)
        k = rng.randint(-300, 300)
        out.append(((f"{1 - gap!r}e{k}",), math.log10(gap)))
    return out


plan("getEAbs", lambda x: abs(exact(x)),
     [Piece("any magnitude", "log10 |x|", magnitudes(-323, 308)),
      Piece("next to 15-digit midpoints (the formatter)", "decimal exponent", near_midpoints),
      Piece("just below powers of ten (the formatter)", "log10(1 - x/10^k)", below_powers_of_ten, share=0.5)],
     "every finite x",
     "The sign dropped from the 64-bit float: exact. So the text error here is the formatter's "
     "alone.",
     [Showcase("9.400131146239755e-54", "The float read from 9.400131146239755e-54 lies just above "
               "the midpoint 9.4001311462397550e-54 (its exact value is "
               "9.40013114623975500108…e-54), so its correctly rounded text ends in 976; the "
               "formatter, which scales by ten one rounded extended step at a time (53 steps "
               "here), lands below the midpoint and writes {answer}."),
      Showcase("0.999999999999998", "getEAbs(0.999999999999998) writes {answer}: scaled up to "
               "9999999999999.98 the value rounds to 10^13, one digit short, and the tenfold "
               "99999999999999.8 then rounds to 10^14, so the 15th digit is rounded away. Every "
               "float from 1 - 5e-15 up to 1, and likewise below every power of ten, is written "
               "with 14 digits at most.")])


def wrap32(k):
    return (k + 2 ** 31) % 2 ** 32 - 2 ** 31


def integral(rounding):
    def reference(x):
        return exact(rounding(x)) if abs(x) < 2 ** 31 else UNDEFINED
    return reference


ROUNDING_PIECES = [Piece("32-bit range", "x", uniform(-2147483647, 2147483647)),
                   Piece("small arguments", "x", uniform(-10, 10, grid=0.25))]
plan("getCeil", integral(math.ceil), ROUNDING_PIECES,
     "|x| < 2^31 (beyond, the integer wraps modulo 2^32)",
     "Trunc and Frac under a temporary truncating control word, one added for a positive "
     "fraction: exact.")
plan("getFloor", integral(math.floor), ROUNDING_PIECES, "|x| < 2^31",
     "Trunc and Frac under a temporary truncating control word, one taken away for a negative "
     "fraction: exact.")
plan("getFrexp", lambda x: tuple(exact(v) for v in math.frexp(x)),
     [Piece("any magnitude", "log10 |x|", magnitudes(-323, 308))],
     "every finite x (the error shown is the larger of the two parts')",
     "FXTRACT and FSCALE: exact.")


def ldexp_samples(rng, n):
    out = []
    for _ in range(n):
        x = signed(rng, log_uniform(rng, -20, 20))
        p = rng.randint(-1000, 1000)
        out.append(((x, p), float(p)))
    return out


plan("getLdexp", lambda x, p: BEYOND if abs(math.log2(abs(x)) + p) >= 1024 else exact(x) * Fraction(2) ** p,
     [Piece("exponents -1000 to 1000", "p", ldexp_samples)],
     "results within the 64-bit range, subnormals included",
     "FSCALE in extended, then the rounding to a 64-bit float: exact unless the result is "
     "subnormal.")


# ---- statistics ----------------------------------------------------------------------------------

def float_list(rng, length, scale):
    return [rng.uniform(-1, 1) * scale for _ in range(length)]


def lists_by_length(kind="float", lo=1, hi=120):
    def sample(rng, n):
        out = []
        for _ in range(n):
            length = rng.randint(lo, hi)
            if kind == "float":
                values = float_list(rng, length, log_uniform(rng, -50, 50))
            elif kind == "int":
                values = [rng.randint(-2 ** 31, 2 ** 31 - 1) for _ in range(length)]
            else:  # small ints whose partial sums stay in 32 bits
                values = [rng.randint(-2 ** 24, 2 ** 24) for _ in range(length)]
            out.append(((values,), float(length)))
        return out
    return sample


def cancelling_lists(rng, n):
    """Mixed signs whose sum is small against the sum of the magnitudes: condition 1 to 1e16."""
    out = []
    for _ in range(n):
        length = rng.randint(2, 60)
        scale = log_uniform(rng, -20, 20)
        values = float_list(rng, length - 1, scale)
        target = scale * log_uniform(rng, -16, 0) * rng.choice([-1, 1])
        last = target - math.fsum(values)
        values.insert(rng.randint(0, length - 1), last)
        total = abs(sum(map(Fraction, values)))
        if total == 0:
            continue
        condition = float(sum(abs(Fraction(v)) for v in values) / total)
        out.append(((values,), condition))
    return out


def offset_lists(rng, n):
    """Values m + s·u with the ratio m/s from 1e-2 to 1e12: the ratio the one-pass form squares."""
    out = []
    for _ in range(n):
        length = rng.randint(2, 60)
        s = log_uniform(rng, -10, 10)
        m = s * log_uniform(rng, -2, 12) * rng.choice([-1, 1])
        values = [m + s * rng.uniform(-1, 1) for _ in range(length)]
        xs = list(map(Fraction, values))
        mean = sum(xs) / length
        spread = sum((v - mean) ** 2 for v in xs) / length
        if spread == 0:
            continue
        out.append(((values,), abs(float(mean)) / math.sqrt(float(spread))))
    return out


def equal_lists(rng, n):
    out = []
    for _ in range(n):
        length = rng.randint(2, 40)
        v = rng.choice([0.1, 0.3, 0.7, 1.1, 1e-5, 123.456]) * rng.randint(1, 9)
        out.append((([v] * length,), float(length)))
    return out


def list_reference(f):
    return lambda values: f([exact(v) for v in values])


def total_variance(xs):
    n = len(xs)
    s = sum(xs)
    return sum(x * x for x in xs) - s * s / n


def needs(k, f):
    return lambda xs: UNDEFINED if len(xs) < k else f(xs)


EXTREME_PIECES = [Piece("random lists", "list length", lists_by_length())]
INT_PIECES = [Piece("random lists", "list length", lists_by_length("int"))]
for name, f in [("getEMax", max), ("getEMin", min), ("getMaxValue", max), ("getMinValue", min)]:
    plan(name, list_reference(f), EXTREME_PIECES, "lists of 1 to 120 values",
         "Comparisons only: the element itself, exact.", budget=600)
for name, f in [("getiMax", max), ("getiMin", min), ("getMaxIntValue", max), ("getMinIntValue", min)]:
    plan(name, list_reference(f), INT_PIECES, "lists of 1 to 120 32-bit integers",
         "Integer comparisons only: exact.", budget=600)


def two_ints(rng, n):
    out = []
    for _ in range(n):
        a, b = rng.randint(-2 ** 31, 2 ** 31 - 1), rng.randint(-2 ** 31, 2 ** 31 - 1)
        out.append(((a, b), float(a)))
    return out


plan("getMin", lambda a, b: exact(min(a, b)), [Piece("random pairs", "a", two_ints)],
     "any two 32-bit integers", "An integer comparison: exact.", budget=600)
plan("getMax", lambda a, b: exact(max(a, b)), [Piece("random pairs", "a", two_ints)],
     "any two 32-bit integers", "An integer comparison: exact.", budget=600)
plan("getSumInt", list_reference(sum), [Piece("random lists", "list length", lists_by_length("small int"))],
     "lists whose partial sums stay within 32 bits (else the export raises \"Integer overflow\")",
     "32-bit integer additions from the last element, each checked: exact.", budget=600)

SUM_PIECES = [Piece("mixed signs, cancelling", "Σ|x| / |Σx| (condition)", cancelling_lists, x_scale="log"),
              Piece("random lists", "list length", lists_by_length(), share=0.5)]
SUM_WHY = ("A sum in extended has a relative error of about n·2^-64 times the condition Σ|x|/|Σx|; "
           "beyond a condition of about 2^11 that shows in the 64-bit result.")
plan("getSum", list_reference(sum), SUM_PIECES, "lists of 1 to 120 values",
     "Four extended partial sums, joined as (L3 + L0) + (L2 + L1).",
     [Showcase("1e20|1|-1e20", "getSum(1e20|1|-1e20) answers {answer}, not 1: 1e20 + 1 needs more "
               "than 64 bits. " + SUM_WHY)],
     budget=1600)
plan("getMean", list_reference(lambda xs: sum(xs) / len(xs)), SUM_PIECES, "lists of 1 to 120 values",
     "Sum / N in extended.",
     [Showcase("1e20|1|-1e20", "getMean(1e20|1|-1e20) answers {answer}, not 1/3. " + SUM_WHY)],
     budget=1600)
plan("getSumOfSquares", list_reference(lambda xs: sum(x * x for x in xs)), EXTREME_PIECES,
     "lists of 1 to 120 values", "Squares added from the first element up, in extended.", budget=1000)
plan("getNorm", list_reference(lambda xs: sqrt_of(sum(x * x for x in xs))), EXTREME_PIECES,
     "lists of 1 to 120 values", "Square root of SumOfSquares, in extended.", budget=1000)
plan("getSumsAndSquares", list_reference(lambda xs: (sum(xs), sum(x * x for x in xs))), SUM_PIECES,
     "lists of 1 to 120 values (the error shown is the larger of the two results')",
     "One pass from the last element: one sum, two partial sums of squares, in extended.",
     budget=1200)

VARIANCE_PIECES = [
    Piece("offset data", "|mean| / deviation", offset_lists, x_scale="log"),
    Piece("equal values (true value 0)", "list length", equal_lists, share=0.15)]
ONE_PASS = ("The one-pass form Q - S²/N subtracts two sums that agree in their leading digits when "
            "the mean is large against the deviation: the relative error grows like "
            "2^-64·(mean/deviation)², and for equal values the answer can fall below zero.")
plan("getTotalVariance", list_reference(needs(1, total_variance)), VARIANCE_PIECES,
     "lists of 2 to 60 values", "Q - (S·S)/N from SumsAndSquares, in extended.",
     [Showcase("100000000.1|100000000.2|100000000.3", "For 100000000.1|100000000.2|100000000.3 "
               "the answer is {answer}, the true value {true} ({ulps} ulps). " + ONE_PASS),
      Showcase("0.7|0.7|0.7", "For three copies of 0.7 it answers {answer}, below zero, where the "
               "true value is 0.")],
     budget=1600)
plan("getVariance", list_reference(needs(2, lambda xs: total_variance(xs) / (len(xs) - 1))), VARIANCE_PIECES,
     "lists of 2 to 60 values", "TotalVariance / (N - 1).",
     [Showcase("100000000.1|100000000.2|100000000.3", "For 100000000.1|100000000.2|100000000.3 "
               "the answer is {answer}, the true value {true}. " + ONE_PASS)], budget=1600)
plan("getPopnVariance", list_reference(needs(1, lambda xs: total_variance(xs) / len(xs))), VARIANCE_PIECES,
     "lists of 2 to 60 values", "TotalVariance / N.",
     [Showcase("0.7|0.7|0.7", "For three copies of 0.7 it answers {answer}, below zero, where the "
               "true value is 0. " + ONE_PASS)],
     budget=1600)
plan("getStdDev", list_reference(needs(2, lambda xs: sqrt_of(total_variance(xs) / (len(xs) - 1)))),
     VARIANCE_PIECES, "lists of 2 to 60 values", "sqrt(Variance) in extended.",
     [Showcase("0.7|0.7|0.7", "For three copies of 0.7 the variance falls below zero and the "
               "square root is NaN (the invalid operation is masked here; unmasked, the export "
               "faults). NaN formats as {answer}, right by accident. " + ONE_PASS)],
     budget=1600)
plan("getPopnStdDev", list_reference(needs(1, lambda xs: sqrt_of(total_variance(xs) / len(xs)))),
     VARIANCE_PIECES, "lists of 2 to 60 values", "sqrt(PopnVariance) in extended.",
     [Showcase("100000000.1|100000000.2|100000000.3", "For 100000000.1|100000000.2|100000000.3 "
               "the answer is {answer}, the true value {true} ({ulps} ulps). " + ONE_PASS)],
     budget=1600)


def mean_and_std_dev(ignored, values):
    xs = [exact(v) for v in values]
    return UNDEFINED if len(xs) < 2 else sqrt_of(total_variance(xs) / (len(xs) - 1))


def with_leading(sample):
    def wrapped(rng, n):
        return [((0.0, values), x) for (values,), x in sample(rng, n)]
    return wrapped


plan("getMeanAndStdDev", mean_and_std_dev,
     [Piece("offset data", "|mean| / deviation", with_leading(offset_lists), x_scale="log"),
      Piece("equal values (true value 0)", "list length", with_leading(equal_lists), share=0.15)],
     "lists of 2 to 60 values after the ignored leading field",
     "Two passes: the mean, then the squared deviations from it, in extended. Unlike getStdDev it "
     "keeps its accuracy for offset data.", budget=1600)


def poly_random(rng, n):
    out = []
    for _ in range(n):
        degree = rng.randint(0, 20)
        coefficients = [rng.uniform(-1, 1) for _ in range(degree + 1)]
        x = rng.uniform(-2, 2)
        out.append(((x, coefficients), x))
    return out


def poly_near_root(rng, n):
    """(x - 1)^5 expanded, evaluated near its root."""
    coefficients = [-1.0, 5.0, -10.0, 10.0, -5.0, 1.0]
    out = []
    for _ in range(n):
        d = log_uniform(rng, -6, 0)
        x = 1 + signed(rng, d)
        out.append(((x, coefficients), math.log10(abs(x - 1)) if x != 1 else -16.0))
    return out


def poly_of(x, coefficients):
    if not coefficients:
        return UNDEFINED
    X = exact(x)
    return sum(exact(c) * X ** i for i, c in enumerate(coefficients))


plan("getPoly", poly_of,
     [Piece("random coefficients, degree 0 to 20", "x", poly_random),
      Piece("(x - 1)^5 expanded, near its root", "log10 |x - 1|", poly_near_root, share=0.5)],
     "x from -2 to 2, coefficients from -1 to 1, degree up to 20",
     "Horner's scheme in extended: R·X + c, each operation rounded.",
     [Showcase("1.001|-1|5|-10|10|-5|1", "(x - 1)^5 expanded at 1.001 answers {answer}, the true "
               "value {true} ({ulps} ulps): near a root Horner's scheme subtracts terms of size 10 "
               "to leave 1e-15, so the extended rounding of each step dominates.")], budget=1600)


# ---- Gaussian random numbers ---------------------------------------------------------------------

class Generator:
    """The plug-in's uniform generator, replayed: the state is 0 when the library is loaded and
    every getRandG call draws pairs until one lies inside the unit circle."""
    state = 0

    @classmethod
    def uniform(cls):
        cls.state = (cls.state * 134775813 + 1) % 2 ** 32
        return Fraction(cls.state, 2 ** 32)


def rand_g(mean, std_dev):
    while True:
        u1 = 2 * Generator.uniform() - 1
        u2 = 2 * Generator.uniform() - 1
        s = u1 * u1 + u2 * u2
        if s < 1:
            break
    s = to_mpf(s)
    z = mpmath.sqrt(-2 * mpmath.log(s) / s) * to_mpf(u1)
    return z * mpf(std_dev) + mpf(mean)


def standard_normal(rng, n):
    return [((0.0, 1.0), None) for _ in range(n)]


def scaled_normal(rng, n):
    return [((rng.uniform(-1000, 1000), log_uniform(rng, -3, 3)), None) for _ in range(n)]


plan("getRandG", rand_g,
     [Piece("mean 0, deviation 1", "the deviate z", standard_normal),
      Piece("mean -1000 to 1000, deviation 1e-3 to 1e3", "the deviate z", scaled_normal)],
     "any mean and deviation (the true value is that of the same generator draws)",
     "Marsaglia's polar method in extended: sqrt(-2 ln S / S)·U1·deviation + mean.",
     [Showcase("0|1", "The draws are replayed exactly from the generator's state, so the error "
               "is the formula's alone: {ulps} ulps for the first call after loading ({answer}).")],
     budget=1200, sequential=True,
     x_from_answer=lambda args, values: (values[0] - args[0]) / args[1] if values else None)


# ---- financial -----------------------------------------------------------------------------------

def depreciation_samples(rng, n):
    out = []
    for _ in range(n):
        cost = log_uniform(rng, 2, 9)
        salvage = cost * rng.random()
        life = rng.randint(1, 100)
        out.append(((cost, salvage, life), float(life)))
    return out


plan("getSLNDepreciation",
     lambda cost, salvage, life: UNDEFINED if life < 1 else (exact(cost) - exact(salvage)) / life,
     [Piece("cost 1e2 to 1e9, life 1 to 100", "life", depreciation_samples)],
     "life >= 1 (else the export raises \"SLNDepreciation\")",
     "(cost - salvage)/life in extended.", budget=800)


def syd_samples(rng, n):
    out = []
    for _ in range(n):
        cost = log_uniform(rng, 2, 9)
        salvage = cost * rng.random()
        life = rng.choice([rng.randint(1, 100), rng.randint(1, 46340)])
        period = rng.randint(1, life)
        out.append(((cost, salvage, period, life), period / life))
    return out


def syd_of(cost, salvage, period, life):
    if period < 1 or period > life or salvage >= cost:
        return Fraction(0)
    return (exact(cost) - exact(salvage)) * 2 * (life - period + 1) / (life * (life + 1))


plan("getSYDDepreciation", syd_of,
     [Piece("life 1 to 46340, any period", "period / life", syd_samples)],
     "life from 1 to 46340 (where the integer products are exact)",
     "((cost - salvage)·2(life - period + 1)) / (life·(life + 1)) in extended.", budget=800)


def irr_samples(rates):
    def sample(rng, n):
        out = []
        for _ in range(n):
            rate, x = rates(rng)
            flows = [rng.uniform(1, 100) for _ in range(rng.randint(1, 30))]
            first = -math.fsum(c / (1 + rate) ** (i + 1) for i, c in enumerate(flows))
            out.append(((0.0, [first] + flows), x))
        return out
    return sample


def moderate_rate(rng):
    r = rng.uniform(-0.5, 1.0)
    return r, r


def small_rate(rng):
    d = log_uniform(rng, -13, -2)
    return signed(rng, d), math.log10(d)


def irr_of(guess, flows):
    """The one rate r > -1 at which the flows' present value is 0 (one outflow, then inflows)."""
    cf = [mpf(c) for c in flows]
    if len(cf) < 2:
        return UNDEFINED

    def present_value(x):
        return mpmath.polyval(cf[::-1], x)

    hi = mpf(1)
    while present_value(hi) < 0:
        hi *= 2
    lo = mpf(0)
    for _ in range(400):  # bisection to far below 50 digits
        mid = (lo + hi) / 2
        if present_value(mid) < 0:
            lo = mid
        else:
            hi = mid
        if hi - lo < hi * mpf(10) ** -45:
            break
    x = mpmath.findroot(present_value, (lo + hi) / 2)
    return 1 / x - 1


plan("getInternalRateOfReturn", irr_of,
     [Piece("rates -0.5 to 1", "rate", irr_samples(moderate_rate)),
      Piece("rates near 0", "log10 |rate|", irr_samples(small_rate), share=0.8)],
     "one outflow followed by 1 to 30 inflows, rates from -0.5 to 1",
     "Newton's method on t = -ln(1 + rate) until the step is below 1e-12·|t| + 1e-15, then "
     "Exp(-t) - 1.",
     [Showcase("0|-100|100.0000001", "The result Exp(-t) - 1 cancels for a rate near 0: here "
               "{answer} against {true}, {ulps} ulps, because e^-t is rounded to 64 bits near 1.")],
     budget=600)
