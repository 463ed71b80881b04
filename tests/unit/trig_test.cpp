/*
 * Tests the trigonometric, inverse, hyperbolic and angle-conversion routines. Results are checked
 * for exact extended bit patterns built with FromBits, and for which x87 exception flags each call
 * leaves set. Sine and Cosine pick one output of SinCos so that it fits the same function-pointer
 * tables as the single-result routines. FlagsRaisedBy runs a call and returns its flags; most
 * checks mask out precision, and Hypot also masks underflow. Tests in TrigFullPrecisionTest depend
 * on hardware that computes FSINCOS and FPTAN in full extended precision.
 */
#include "rodived/trig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>

#include "rodived/explog.h"
#include "support/fpu.h"

namespace {

using rodived::Extended;
using x87::FromBits;

// kHalfPi, kQuarterPi and kOneCycle share this significand; only the exponent changes, so they are
// exactly pi/2, pi/4 and 2·pi of this value.
constexpr Extended kPi = FromBits(0x4000, 0xC90FDAA22168C235);
constexpr Extended kHalfPi = FromBits(0x3FFF, 0xC90FDAA22168C235);
constexpr Extended kQuarterPi = FromBits(0x3FFE, 0xC90FDAA22168C235);
constexpr Extended kOneCycle = FromBits(0x4001, 0xC90FDAA22168C235);
constexpr Extended kPole = FromBits(0x7FFE, 0xECB12AED7F5875E1);
// Exponent 0x403E is 63 above the bias 0x3FFF, and the significand holds only the integer bit, so
// this is exactly 2^63; the next constant is the largest extended value below it.
constexpr Extended kTwoTo63 = FromBits(0x403E, 0x8000000000000000);
constexpr Extended kBelowTwoTo63 = FromBits(0x403D, 0xFFFFFFFFFFFFFFFF);
// The largest exponent with only the integer bit set is +infinity.
constexpr Extended kInfinity = FromBits(0x7FFF, 0x8000000000000000);

using testing_support::kAllMasked;
// The x87 status flags sit at the same bit positions as these control-word masks, so the masks
// also serve to test flags.
constexpr uint16_t kInvalid = x87::cw::kMaskInvalid;
constexpr uint16_t kZeroDivide = x87::cw::kMaskZeroDivide;
constexpr uint16_t kOverflow = x87::cw::kMaskOverflow;
constexpr uint16_t kPrecision = x87::cw::kMaskPrecision;
constexpr uint16_t kUnderflow = x87::cw::kMaskUnderflow;

// Taking std::function lets lambdas that capture locals pass through one non-template signature.
uint16_t FlagsRaisedBy(const std::function<void()>& f) { return testing_support::FlagsRaisedBy(f); }

using testing_support::SameBits;

Extended Sine(Extended x) {
    Extended s, c;
    rodived::SinCos(x, s, c);
    return s;
}
Extended Cosine(Extended x) {
    Extended s, c;
    rodived::SinCos(x, s, c);
    return c;
}

TEST(TrigTest, AngleConversionBits) {
    struct Case {
        Extended expected;
        Extended (*f)(Extended);
        Extended x;
    } cases[] = {
        {kPi, rodived::DegToRad, 180},
        {kHalfPi, rodived::DegToRad, 90},
        {FromBits(0x4002, 0xC90FDAA22168C235), rodived::DegToRad, 720},  // no reduction to one turn
        {FromBits(0x3FF9, 0x8EFA351294E9C8AE), rodived::DegToRad, 1},
        {FromBits(0x4004, 0xE52EE0D31E0FBDC3), rodived::RadToDeg, 1},
        {FromBits(0x3FF9, 0x80ADFC90B938CE36), rodived::GradToRad, 1},
        {FromBits(0x4004, 0xFEA5DD5C5A4A6111), rodived::RadToGrad, 1},  // one unit below nearest 200/pi
        {kOneCycle, rodived::CycleToRad, 1},
        {1, rodived::RadToCycle, kOneCycle},
        {-2, rodived::RadToCycle, -2 * kOneCycle},
    };
    for (const Case& c : cases) EXPECT_TRUE(SameBits(c.expected, c.f(c.x)));
    // Rounded to a 64-bit float, 180 and 90 degrees land exactly on the doubles nearest pi and
    // pi/2.
    EXPECT_EQ(3.141592653589793, x87::StoreDouble(rodived::DegToRad(180)));
    EXPECT_EQ(1.5707963267948966, x87::StoreDouble(rodived::DegToRad(90)));
}

// Suite TrigFullPrecisionTest needs FSINCOS and FPTAN to full extended precision (not so on
// emulators that compute them in double).
TEST(TrigFullPrecisionTest, CircularValues) {
    struct Case {
        double expected;
        Extended (*f)(Extended);
        Extended degrees;
    } cases[] = {
        {0.5, Sine, 30},
        {0.5, Cosine, 60},
        {1, rodived::Tan, 45},
        {1, rodived::CoTan, 45},
        {0, Sine, 0},
        {1, Cosine, 0},
        {-1, Cosine, 180},
    };
    for (const Case& c : cases) {
        // Rounding to a double hides the last extended bits, so 30 degrees can be checked for a
        // sine of exactly 0.5.
        EXPECT_EQ(c.expected, x87::StoreDouble(c.f(rodived::DegToRad(c.degrees)))) << static_cast<double>(c.degrees);
    }
}

TEST(TrigFullPrecisionTest, NearPoleAndZeroOfTheExtendedPi) {
    // 180 degrees are the extended value nearest pi, a little above pi: the sine is tiny and
    // negative, the tangent of half of it large, negative and finite.
    Extended sine = Sine(rodived::DegToRad(180));
    // Both sine and tangent are checked against a range, not exact bits, because only their sign
    // and magnitude follow from the extended value of pi.
    EXPECT_LT(sine, -4e-20L);
    EXPECT_GT(sine, -6e-20L);
    Extended tangent = rodived::Tan(rodived::DegToRad(90));
    EXPECT_LT(tangent, -3e19L);
    EXPECT_GT(tangent, -5e19L);
}

TEST(TrigTest, ReductionLimitSignalsInvalid) {
    struct Case {
        uint16_t expected_flags;
        Extended (*f)(Extended);
        Extended x;
    } cases[] = {
        {kInvalid, Sine, kTwoTo63},        {kInvalid, Cosine, -kTwoTo63},
        {kInvalid, rodived::Tan, kTwoTo63}, {kInvalid, rodived::CoTan, -kTwoTo63},
        {kInvalid, Sine, kInfinity},       {kInvalid, rodived::Tan, 1e4000L},
        {kInvalid, Sine, rodived::DegToRad(1e21L)},
    };
    for (const Case& c : cases) {
        Extended result = 0;
        uint16_t flags = FlagsRaisedBy([&] { result = c.f(c.x); });
        // Precision is masked out because it may or may not be set; any other flag besides invalid
        // fails the case.
        EXPECT_EQ(c.expected_flags, flags & ~kPrecision) << static_cast<double>(c.x);
        EXPECT_TRUE(std::isnan(result)) << static_cast<double>(c.x);
        // Even when reduction fails, the routine must pop everything it pushed.
        EXPECT_TRUE(x87::RegisterStackEmpty()) << static_cast<double>(c.x);  // nothing left behind
    }
    // The largest argument below the limit is still reduced.
    Extended sine = 0;
    // 2^63 minus one unit is the last argument that is still reduced: no invalid flag and a real
    // result.
    EXPECT_EQ(0, FlagsRaisedBy([&] { sine = Sine(kBelowTwoTo63); }) & kInvalid);
    EXPECT_FALSE(std::isnan(sine));
}

TEST(TrigTest, CoTanOfZeroDividesByZero) {
    Extended result = 0;
    // 1/tan(0) gives +infinity with the zero-divide flag and no other flag, not even precision.
    EXPECT_EQ(kZeroDivide, FlagsRaisedBy([&] { result = rodived::CoTan(0); }));
    EXPECT_EQ(kInfinity, result);
}

TEST(TrigTest, ArcTan2QuadrantsAndSignedZeros) {
    struct Case {
        Extended expected;
        Extended y, x;
    } cases[] = {
        {kQuarterPi, 1, 1},
        {x87::fpatan(1, -1), 1, -1},  // 3 pi / 4 as FPATAN rounds it
        {-x87::fpatan(1, -1), -1, -1},
        {-kQuarterPi, -1, 1},
        {kHalfPi, 1, 0},
        {-kHalfPi, -1, 0},
        {0.0L, 0.0L, 0.0L},
        {-0.0L, -0.0L, 0.0L},
        {kPi, 0.0L, -0.0L},
        {-kPi, -0.0L, -0.0L},
        {kPi, 0.0L, -5},
    };
    for (const Case& c : cases) {
        Extended result = 0;
        // Every quadrant and zero case may set only the precision flag.
        EXPECT_EQ(0, FlagsRaisedBy([&] { result = rodived::ArcTan2(c.y, c.x); }) & ~kPrecision);
        EXPECT_TRUE(SameBits(c.expected, result));
    }
    EXPECT_EQ(2.356194490192345, x87::StoreDouble(rodived::ArcTan2(1, -1)));
}

TEST(TrigTest, ArcCosArcSin) {
    struct Case {
        Extended expected;
        Extended (*f)(Extended);
        Extended x;
    } cases[] = {
        {0.0L, rodived::ArcCos, 1}, {kPi, rodived::ArcCos, -1},     {kHalfPi, rodived::ArcCos, 0},
        {kHalfPi, rodived::ArcSin, 1}, {-kHalfPi, rodived::ArcSin, -1}, {0.0L, rodived::ArcSin, 0},
    };
    for (const Case& c : cases) EXPECT_TRUE(SameBits(c.expected, c.f(c.x)));
    EXPECT_NEAR(0.55106958309944, static_cast<double>(rodived::ArcSin(rodived::DegToRad(30))), 1e-13);

    for (auto f : {rodived::ArcCos, rodived::ArcSin}) {
        // 58 degrees is about 1.012 radians, just outside [-1, 1], so both routines must flag
        // invalid, as for ±1.0000001.
        for (Extended x : {1.0000001L, -1.0000001L, rodived::DegToRad(58)}) {
            Extended result = 0;
            EXPECT_EQ(kInvalid, FlagsRaisedBy([&] { result = f(x); }) & ~kPrecision);
            EXPECT_TRUE(std::isnan(result));
        }
    }
}

TEST(TrigTest, Hypot) {
    struct Case {
        Extended expected;
        Extended x, y;
    } cases[] = {
        {5, 3, 4}, {5, -4, 3}, {7, 0, -7}, {7, -7, 0}, {0, 0, 0}, {0, -0.0L, 0},
        {x87::fsqrt(2) * 2, 2, -2},  // equal magnitudes: L * sqrt(1 + 1)
        {1e4000L, 1e4000L, 1e-4000L},
    };
    for (const Case& c : cases) {
        Extended result = 0;
        EXPECT_EQ(0, FlagsRaisedBy([&] { result = rodived::Hypot(c.x, c.y); }) & ~(kPrecision | kUnderflow));
        EXPECT_TRUE(SameBits(c.expected, result));
    }
}

TEST(TrigTest, Hyperbolic) {
    struct Case {
        Extended expected;
        Extended (*f)(Extended);
        Extended x;
    } cases[] = {
        {1, rodived::Cosh, 0},     {0, rodived::Sinh, 0},       {0, rodived::Tanh, 0},
        {1, rodived::Tanh, 6000},  {-1, rodived::Tanh, -6000},  {1, rodived::Tanh, 5678.2225L},
        {0, rodived::ArcCosh, 1},  {0, rodived::ArcCosh, 0.5},  {0, rodived::ArcCosh, -1e300L},
        {0, rodived::ArcSinh, 0},  {0, rodived::ArcSinh, -0.0L},
        {0, rodived::ArcTanh, 0},  {0, rodived::ArcTanh, -0.0L},
    };
    for (const Case& c : cases) EXPECT_TRUE(SameBits(c.expected, c.f(c.x)));
    EXPECT_DOUBLE_EQ(1.5430806348152437, static_cast<double>(rodived::Cosh(1)));
    EXPECT_DOUBLE_EQ(1.1752011936438014, static_cast<double>(rodived::Sinh(1)));
    EXPECT_DOUBLE_EQ(0.7615941559557649, static_cast<double>(rodived::Tanh(1)));
    EXPECT_DOUBLE_EQ(-0.7615941559557649, static_cast<double>(rodived::Tanh(-1)));
    EXPECT_DOUBLE_EQ(1.3169578969248166, static_cast<double>(rodived::ArcCosh(2)));
    EXPECT_DOUBLE_EQ(0.881373587019543, static_cast<double>(rodived::ArcSinh(1)));
    EXPECT_TRUE(SameBits(-rodived::ArcSinh(1), rodived::ArcSinh(-1)));
    EXPECT_DOUBLE_EQ(0.5493061443340549, static_cast<double>(rodived::ArcTanh(0.5)));
}

TEST(TrigTest, LargeArgumentBranchOfInverseHyperbolics) {
    // At 1e11 the large-argument branch is taken: both ArcCosh and ArcSinh return exactly Ln(2) +
    // Ln(x), and ArcSinh keeps the sign.
    Extended expected = rodived::Ln(2) + rodived::Ln(1e11L);
    EXPECT_TRUE(SameBits(expected, rodived::ArcCosh(1e11L)));
    EXPECT_TRUE(SameBits(expected, rodived::ArcSinh(1e11L)));
    EXPECT_TRUE(SameBits(-expected, rodived::ArcSinh(-1e11L)));
}

TEST(TrigTest, InverseHyperbolicsRoundTheMagnitudeTo64Bits) {
    // Just below 1 in extended, 1 as a 64-bit float: the pole.
    constexpr Extended kBelowOne = FromBits(0x3FFE, 0xFFFFFFFFFFFFFFFF);
    // kBelowOne rounds to 1.0 as a double, so ArcTanh returns the pole value instead of a large
    // finite result.
    EXPECT_TRUE(SameBits(kPole, rodived::ArcTanh(kBelowOne)));
    constexpr Extended kNotADouble = FromBits(0x3FFE, 0x8000000000000001);  // 0.5 + 2^-64
    // 0.5 + 2^-64 rounds to 0.5 first, so both routines give the bits of their result at 0.5.
    EXPECT_TRUE(SameBits(rodived::ArcSinh(0.5), rodived::ArcSinh(kNotADouble)));
    EXPECT_TRUE(SameBits(rodived::ArcTanh(0.5), rodived::ArcTanh(kNotADouble)));
}

TEST(TrigTest, ArcTanhPoleWithoutFault) {
    struct Case {
        Extended expected;
        Extended x;
    } cases[] = {
        {kPole, 1}, {-kPole, -1}, {-kPole, -2}, {kPole, 1e300L}, {kPole, rodived::DegToRad(57.29577951308232)},
    };
    for (const Case& c : cases) {
        Extended result = 0;
        EXPECT_EQ(0, FlagsRaisedBy([&] { result = rodived::ArcTanh(c.x); }) & ~kPrecision);
        EXPECT_TRUE(SameBits(c.expected, result));
    }
    // One 64-bit step below one radian: finite, about 18.71.
    Extended finite = rodived::ArcTanh(rodived::DegToRad(57.295779513082316));
    EXPECT_NEAR(18.71, static_cast<double>(finite), 0.01);
}

TEST(TrigTest, HyperbolicOverflow) {
    for (auto f : {rodived::Cosh, rodived::Sinh}) {
        Extended result = 0;
        // Only the overflow bit is tested, and the result must be +infinity for both Cosh and
        // Sinh.
        EXPECT_EQ(kOverflow, FlagsRaisedBy([&] { result = f(11357); }) & kOverflow);
        EXPECT_EQ(kInfinity, result);
    }
}

}  // namespace
