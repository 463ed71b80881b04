/*
 * Tests the numtext conversions between text and numbers under the x87 floating-point environment.
 * Parsing results are compared bit for bit, because several expected doubles sit one rounding step
 * away from the nearest value. Float formatting is checked against fixed cases. It is also
 * compared with PlainFloatText, a step-by-step version of the same algorithm, under several
 * control words, matching text, length and raised flags. The float tests run in the AllMaskedTest
 * fixture; the integer tests are plain TEST cases.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "numtext/format.h"
#include "numtext/parse.h"
#include "x87/x87.h"
#include "support/fpu.h"

namespace {

// Comparing raw bits rather than doubles makes negative zero differ from zero and exposes a
// one-unit rounding difference that an approximate check would let through.
uint64_t Bits(double d) {
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

// The documented values hold under 64-bit precision and rounding to nearest; every condition is
// masked so that overflow shows as its flag.
using UnderHostPrecision = testing_support::AllMaskedTest;

using TextToFloatTest = UnderHostPrecision;
using FloatToTextTest = UnderHostPrecision;

TEST_F(TextToFloatTest, ReadsWhatItRecognises) {
    const struct {
        double expected;
        const char* text;
    } cases[] = {
        {0, ""},
        {12.5, "12.5"},
        {-12.5, "-12.5"},
        {7, "+7"},
        {0.5, ".5"},
        {5, "5."},
        {1500, "1.5e3"},
        {100, "1E+2"},
        {-0.0015, "-1.5E-3"},
        {2000, "2e3x"},
        {100, "1e2.5"},
        {1, "1e"},
        {1, "1e 2"},
        {0, "e5"},
        {1.2, "1.2.3"},
        {15, "1,5"},
        {12, "1|2"},
        {10, "0x10"},
        {0, "abc"},
        {12, "a1b2"},
        {-0.0, "-"},
        {-0.0, "-0"},
        {-5, "--5"},
        {5, " -5"},
        {1000, "1 000"},
        {0.1, "0.1"},
        {0.30000000000000004, "0.3"},  // one unit above the float nearest 0.3
        {0.6000000000000001, "0.6"},
        {0.7000000000000001, "0.7"},
        {123.456, "123.456"},
        {6.019999999999999e23, "6.02e23"},
        {12345678901234569216.0, "12345678901234567890"},
        {0, "1e-400"},
        {7, "\x80\xFF" "7\x01"},
    };
    // With bit comparison, "-" and "-0" must give negative zero, and "0.3" must give the double
    // one unit above the nearest one.
    for (const auto& c : cases) EXPECT_EQ(Bits(c.expected), Bits(numtext::TextToFloat(c.text))) << '"' << c.text << '"';
}

TEST_F(TextToFloatTest, TinyValuesBecomeSubnormal) {
    double v = numtext::TextToFloat("1e-310");
    EXPECT_GT(v, 0.0);
    // 2.2250738585072014e-308 is the smallest normal double, so the result must be subnormal and
    // still positive.
    EXPECT_LT(v, 2.2250738585072014e-308);
}

TEST_F(TextToFloatTest, OverflowIsSignalledAndInfiniteWhereMasked) {
    // The power of ten overflows before it multiplies the zero digits.
    const std::string texts[] = {"1e400", std::string(310, '9'), "0e99999"};
    for (const std::string& text : texts) {
        // Flags are cleared before each parse so the status word shows only what this call raised.
        x87::fnclex();
        double v = numtext::TextToFloat(text);
        // The overflow mask bit in the control word and the overflow flag in the status word share
        // a bit position, so the mask constant selects the flag.
        EXPECT_TRUE(x87::fnstsw() & x87::cw::kMaskOverflow) << text;
        // A text starting with zero has only its flag checked; its value is not asserted.
        if (text[0] != '0') {
            EXPECT_EQ(Bits(__builtin_inf()), Bits(v)) << text;
        }
    }
}

TEST(TextToIntTest, WrapsAndStopsAtTheFirstNonDigit) {
    const struct {
        int32_t expected;
        const char* text;
    } cases[] = {
        {0, ""},          {42, "42"},
        {-42, "-42"},     {42, "+42"},
        {7, "007"},       {7, "7.9"},
        {12, "12abc"},    {1, "1e3"},
        {0, " 5"},        {5, "5 "},
        {0, "-"},         {0, "+-5"},
        {0, "--5"},       {0, "0x1F"},
        {0, "a1"},        {2147483647, "2147483647"},
        {INT32_MIN, "2147483648"}, {INT32_MIN, "-2147483648"},
        {-1, "4294967295"}, {0, "4294967296"},
        {1215752191, "99999999999"},
    };
    // Values wrap modulo 2^32: "4294967295" gives -1, and 99999999999 - 23 * 4294967296 =
    // 1215752191.
    for (const auto& c : cases) EXPECT_EQ(c.expected, numtext::TextToInt(c.text)) << '"' << c.text << '"';
}

// Output has at most 15 significant digits and no exponent, so 9007199254740992 keeps
// 900719925474099 and pads to "9007199254740990".
TEST_F(FloatToTextTest, FifteenDigitsNoExponent) {
    const struct {
        const char* expected;
        double value;
    } cases[] = {
        {"0", 0},
        {"0", -0.0},
        {"0.5", 0.5},
        {"-2.5", -2.5},
        {"12.5", 12.5},
        {"100", 100},
        {"0.333333333333333", 1.0 / 3},
        {"0.666666666666667", 2.0 / 3},
        {"0.142857142857143", 1.0 / 7},
        {"3.14159265358979", 3.141592653589793},
        {"2.71828182845905", 2.718281828459045},
        {"0.3", 0.30000000000000004},
        {"0.000123", 0.000123},
        {"0.0000001", 1e-7},
        {"0.00000000000000000001", 1e-20},
        {"100000000000000", 1e14},
        {"1000000000000000", 1e15},
        {"100000000000000000000", 1e20},
        {"1234567890123460", 1234567890123456},
        {"9007199254740990", 9007199254740992},
        {"123456789012346000", 123456789012345678.0},
        {"1000000000000000", 999999999999999.9},
        {"1", 0.9999999999999999},
        {"-2147483648", -2147483648.0},
        {"0", __builtin_nan("")},
        {"INF", __builtin_inf()},
        {"-INF", -__builtin_inf()},
    };
    for (const auto& c : cases) {
        char text[numtext::kFloatTextCapacity];
        std::size_t length = numtext::FloatToText(c.value, text);
        EXPECT_STREQ(c.expected, text) << c.value;
        // The returned length excludes the terminating NUL.
        EXPECT_EQ(std::strlen(text), length);
    }
}

TEST_F(FloatToTextTest, ExtremesAreWrittenOutInFull) {
    char text[numtext::kFloatTextCapacity];
    // The largest double has 309 integer digits: 15 significant digits, then 294 zeros. The
    // smallest subnormal takes "0.", 323 zeros and 15 digits, 340 characters, plus one for the
    // sign.
    EXPECT_EQ(309u, numtext::FloatToText(1.7976931348623157e308, text));
    EXPECT_EQ("179769313486232" + std::string(294, '0'), text);
    EXPECT_EQ(340u, numtext::FloatToText(4.9406564584124654e-324, text));
    EXPECT_EQ("0." + std::string(323, '0') + "494065645841247", text);
    EXPECT_EQ(341u, numtext::FloatToText(-4.9406564584124654e-324, text));
}

// The steps as they read, one digit at a time: scale by 10, round to 15 digits, place the point,
// trim.
std::string PlainFloatText(double v) {
    using x87::Extended;
    Extended e = v;
    // NaN fails both comparisons and is written as "0", like both zeros.
    if (!(e < 0) && !(e > 0)) return "0";
    bool negative = e < 0;
    e = x87::fabs(e);
    if (e == x87::FromBits(0x7FFF, 0x8000000000000000)) return negative ? "-INF" : "INF";
    int point = 15;
    // Tracks in point how many digits precede the decimal point once the value is scaled toward 15
    // integer digits. For 12.5, twelve multiplications give 1.25e13 with point 3.
    if (e < 5000000000000.0L) {
        do {
            e = e * 10;
            --point;
        } while (e < 5000000000000.0L);
    } else {
        while (e >= 10000000000000.0L) {
            e = e / 10;
            ++point;
        }
    }
    int64_t d = x87::fistp64(e);
    // Decides on the rounded integer, so a value that rounds up to the next power still gets 15
    // digits. For 999999999999999.9, dividing twice leaves 9999999999999.999 (point 17), which
    // rounds to 1e13. One more multiplication gives d = 1e14 and point 16, hence
    // "1000000000000000".
    while (d < 100000000000000) {
        e = e * 10;
        --point;
        d = x87::fistp64(e);
    }
    std::string digits(15, '0');
    // Fills the fixed 15-character field from the least significant digit.
    for (int k = 14; k >= 0; --k, d /= 10) digits[k] = static_cast<char>('0' + d % 10);
    std::string text;
    if (point >= 15) {
        text = digits + std::string(static_cast<std::size_t>(point - 15), '0');
    } else {
        text = point <= 0 ? "0." + std::string(static_cast<std::size_t>(-point), '0') + digits
                          : digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return negative ? "-" + text : text;
}

TEST_F(FloatToTextTest, SameTextAndFlagsAsThePlainSteps) {
    // Doubles from every binade, 1 to 17 significant digits, every position of the point.
    std::mt19937_64 random(20261212);
    std::vector<double> values = {0.5, 5, 12.5, 1e14, 1e15, 999999999999999.9, 0.9999999999999999, 4.9406564584124654e-324};
    for (int n = 0; n < 20000; ++n) {
        uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        // NaN patterns are skipped; the other random bit patterns cover every binade.
        if (v == v) values.push_back(v);
        values.push_back(static_cast<double>(static_cast<int64_t>(random() % 100000000000000000)) *
                         (n % 2 ? 1e-10 : 1.0) / static_cast<double>(1 + random() % 1000));
        // Halfway between two 15-digit values: the last bits of the scaled value decide the text.
        std::string tie = std::to_string(100000000000000 + random() % 900000000000000) + "5e" +
                          std::to_string(static_cast<int>(random() % 60) - 45);
        // A 15-digit number with an appended 5 lands near a tie, so rounding of the scaled value
        // decides the last digit.
        values.push_back(std::strtod(tie.c_str(), nullptr));
    }
    uint16_t caller = x87::fnstcw();
    // All six words mask every exception. 0x137F is 64-bit precision with round-to-nearest, 0x027F
    // is 53-bit and 0x007F is 24-bit; 0x0F7F, 0x177F and 0x1B7F round toward zero, down and up.
    for (uint16_t word : {0x137F, 0x027F, 0x007F, 0x0F7F, 0x177F, 0x1B7F}) {
        for (double v : values) {
            x87::fldcw(word);
            x87::fnclex();
            std::string expected = PlainFloatText(v);
            // 0x3F selects the six exception flags of the status word.
            uint16_t expected_flags = x87::fnstsw() & 0x3F;
            x87::fnclex();
            char text[numtext::kFloatTextCapacity];
            std::size_t length = numtext::FloatToText(v, text);
            uint16_t flags = x87::fnstsw() & 0x3F;
            x87::fnclex();
            // The caller's control word is restored before any ASSERT can return early from the
            // test.
            x87::fldcw(caller);
            ASSERT_EQ(expected, text) << std::hex << word << ' ' << v;
            ASSERT_EQ(expected.size(), length);
            ASSERT_EQ(expected_flags, flags) << std::hex << word << ' ' << v;
        }
    }
}

TEST(IntToTextTest, SignAndDigits) {
    const struct {
        const char* expected;
        int32_t value;
    } cases[] = {{"0", 0}, {"7", 7}, {"-7", -7}, {"2147483647", 2147483647}, {"-2147483648", INT32_MIN}};
    for (const auto& c : cases) {
        char text[numtext::kIntTextCapacity];
        // INT32_MIN is included because its magnitude has no positive int32_t counterpart.
        numtext::IntToText(c.value, text);
        EXPECT_STREQ(c.expected, text);
    }
}

}  // namespace
