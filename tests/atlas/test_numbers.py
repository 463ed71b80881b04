"""The accuracy atlas's own numbers, checked against values worked out by hand.

    test_numbers.py PROBE PLUGIN [RESULTS]

PROBE is build/accuracy-probe/libaccuracy_probe.so, PLUGIN build/native/libfuncplug.so, RESULTS the
results.json of a run (build/accuracy/results.json). The expected errors are computed here with
integers and fractions, independently of the generator's 50-digit references. Ends with
"N passed, M failed".
"""
import json
import math
import pathlib
import sys
import unittest
from fractions import Fraction

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "scripts"))

from accuracy import exports, measure  # noqa: E402
from accuracy.probe import Probe  # noqa: E402

PROBE = PLUGIN = RESULTS = None
INF = math.inf

# Double rounding: a result rounded to 64 significant bits and then to 53 is off by at most half an
# ulp plus half an extended ulp, 2^-12 of a 64-bit ulp.
DOUBLE_ROUNDING_BOUND = 0.5 + 2 ** -12


def round_bits(v, drop):
    """The integer v without its `drop` low bits, rounded to nearest, ties to even."""
    if drop <= 0:
        return v << -drop
    q, r = divmod(v, 1 << drop)
    half = 1 << (drop - 1)
    return q + (1 if r > half or (r == half and q & 1) else 0)


def square_error(m):
    """Ulps of getSqr for an integer argument m below 2^53: m² rounded to 64 bits, then to 53."""
    p = m * m
    length = p.bit_length()
    if length <= 53:
        return 0.0
    r53 = round_bits(round_bits(p, length - 64), 11) << (length - 53)
    return abs(r53 - p) / 2 ** (length - 53)


def sqrt_error(n):
    """Ulps of getSqrt for an integer argument n below 2^53, through the 64-bit extended root."""
    extra = 200
    root = math.isqrt(n << (2 * extra))  # floor(sqrt(n) 2^extra)
    if root * root == n << (2 * extra) and (root >> extra).bit_length() <= 53:
        return 0.0
    length = root.bit_length()
    sticky = 2 * root + 1  # sqrt(n) is irrational: strictly between root and root + 1
    r53 = round_bits(round_bits(sticky, length + 1 - 64), 11) << (length - 53)
    exact = Fraction(math.isqrt(n << (2 * extra + 128)), 1 << 64)
    return float(abs(r53 - exact) / 2 ** (length - 53))


class HandWorked(unittest.TestCase):
    """Single arguments whose answer, status and error are known without the generator."""

    @classmethod
    def setUpClass(cls):
        cls.probe = Probe(PROBE, PLUGIN)
        cls.shapes = {row["name"]: row["arguments"] for row in cls.probe.catalogue()}

    def measure(self, name, argument):
        return measure.measure(self.probe, exports.PLANS[name], self.shapes[name], argument)

    def parsed(self, text):
        return Fraction(self.probe.parse_float(text))

    def test_errors_of_the_64_bit_result(self):
        x = self.parsed("-1e-20")
        cases = [
            # export, argument, status, ulps, answer text (None: not checked)
            ("getSqrt", "4", measure.OK, 0.0, "2"),
            ("getSqrt", "2", measure.OK, sqrt_error(2), "1.4142135623731"),
            # The extended root lands on a midpoint of 64-bit floats and the tie goes the wrong way.
            ("getSqrt", "8813279713782631", measure.OK, sqrt_error(8813279713782631), None),
            ("getSqr", "3", measure.OK, 0.0, "9"),
            # 94906267² needs 54 bits and is odd: a tie, exactly half an ulp.
            ("getSqr", "94906267", measure.OK, 0.5, "9007199515875290"),
            ("getSqr", "6950077006165004", measure.OK, square_error(6950077006165004), None),
            ("getEAbs", "-2.5", measure.OK, 0.0, "2.5"),
            ("getEAbs", "-1.7976931348623157e308", measure.OK, 0.0, None),
            ("getHypot", "3|4", measure.OK, 0.0, "5"),
            ("getCeil", "2.5", measure.OK, 0.0, "3"),
            ("getFrexp", "8", measure.OK, 0.0, "0.5|4"),
            # 1e20 + 1 rounds to 1e20 in extended: 0 for a true 1, 2^52 ulps.
            ("getSum", "1e20|1|-1e20", measure.OK, 2.0 ** 52, "0"),
            # 1 - 1e-20 rounds to 1: 0 for a true value just below -1e-20, whose ulp is 2^-119.
            ("getLnXP1", "-1e-20", measure.OK, float(-x * 2 ** 119), "0"),
            # 180 degrees are the extended value nearest pi; its sine is not the true 0.
            ("getsinus", "180", measure.ZERO_MISSED, INF, "-0.0000000000000000000542101086242752"),
            ("getsinus", "30", measure.OK, 0.0, "0.5"),
            ("getTotalVariance", "0.7|0.7|0.7", measure.ZERO_MISSED, INF, "-0.00000000000000000010842021724855"),
            ("getStdDev", "0.7|0.7|0.7", measure.NO_NUMBER, INF, "0"),
        ]
        for name, argument, status, ulps, answer in cases:
            with self.subTest(export=name, argument=argument):
                outcome = self.measure(name, argument)
                self.assertEqual(outcome.status, status)
                if math.isinf(ulps):
                    self.assertEqual(outcome.error, INF)
                else:
                    self.assertAlmostEqual(outcome.error, ulps, delta=1e-9 * max(1.0, ulps))
                if answer is not None:
                    self.assertEqual(outcome.answer, answer)

    def test_double_rounding_cases_pass_half_an_ulp(self):
        for name, argument in [("getSqrt", "8813279713782631"), ("getSqr", "6950077006165004")]:
            with self.subTest(export=name):
                error = self.measure(name, argument).error
                self.assertGreater(error, 0.5)
                self.assertLessEqual(error, DOUBLE_ROUNDING_BOUND)

    def test_errors_of_the_text(self):
        tenth = self.parsed("0.1")
        midpoint_case = self.parsed("9.400131146239755e-54")
        below_one = self.parsed("0.999999999999998")
        cases = [
            # export, argument, text error in units of the 15th digit
            ("getEAbs", "0.1", float(abs(tenth - Fraction(1, 10)) * 10 ** 15)),
            # The formatter's stepwise scaling rounds the wrong way next to a 15-digit midpoint.
            ("getEAbs", "9.400131146239755e-54",
             float(abs(midpoint_case - Fraction(940013114623975, 10 ** 68)) * 10 ** 68)),
            # Scaled to 14 digits it rounds up to a power of ten: the text is "1".
            ("getEAbs", "0.999999999999998", float((1 - below_one) * 10 ** 15)),
            ("getDegToRad", "180", float(abs(Fraction("3.14159265358979") - Fraction(314159265358979323846, 10 ** 20)) * 10 ** 14)),
        ]
        for name, argument, units in cases:
            with self.subTest(export=name, argument=argument):
                self.assertAlmostEqual(self.measure(name, argument).digit_error, units, delta=1e-6)
        self.assertGreater(self.measure("getEAbs", "9.400131146239755e-54").digit_error, 0.5)

    def test_outcomes_left_out_of_the_numbers(self):
        cases = [("gettangens", "90", measure.POLE_HIT), ("getArcCos", "58", measure.OUTSIDE),
                 ("getSLNDepreciation", "1000|100|0", measure.FAILED), ("getSqr", "1e200", measure.OVERFLOW)]
        for name, argument, status in cases:
            with self.subTest(export=name):
                self.assertEqual(self.measure(name, argument).status, status)


class RunNumbers(unittest.TestCase):
    """The summary of a whole run, against bounds known by hand."""

    @classmethod
    def setUpClass(cls):
        if RESULTS is None:
            raise unittest.SkipTest("no results.json given")
        with open(RESULTS) as f:
            cls.results = {r["name"]: r["overall"] for r in json.load(f)["exports"]}

    def test_every_computing_export_is_measured(self):
        computing = [row["name"] for row in Probe(PROBE, PLUGIN).catalogue() if row["arguments"] != "stub"]
        self.assertEqual(sorted(self.results), sorted(computing))
        for name in computing:
            self.assertGreater(self.results[name]["measured"], 0, name)

    def test_exact_exports_have_no_error(self):
        for name in ["getEAbs", "getCeil", "getFloor", "getFrexp", "getEMax", "getEMin", "getMaxValue",
                     "getMinValue", "getiMax", "getiMin", "getMaxIntValue", "getMinIntValue", "getMin",
                     "getMax", "getSumInt"]:
            with self.subTest(export=name):
                self.assertEqual(self.results[name]["max"], 0.0)

    def test_square_and_root_are_rounded_twice_at_most(self):
        for name in ["getSqrt", "getSqr"]:
            with self.subTest(export=name):
                self.assertLessEqual(self.results[name]["max"], DOUBLE_ROUNDING_BOUND)
                self.assertLess(self.results[name]["median"], 0.5)


def main():
    global PROBE, PLUGIN, RESULTS
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    PROBE, PLUGIN = sys.argv[1], sys.argv[2]
    RESULTS = sys.argv[3] if len(sys.argv) > 3 else None
    suite = unittest.TestLoader().loadTestsFromModule(sys.modules[__name__])
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    failed = len(result.failures) + len(result.errors)
    print(f"atlas numbers: {result.testsRun - failed - len(result.skipped)} passed, {failed} failed"
          + (f", {len(result.skipped)} skipped" if result.skipped else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
