// Running kernel code under a known x87 control word in unit tests, and comparing extended values.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "x87/x87.h"

namespace testing_support {

using x87::Extended;

// Every condition masked, 64-bit precision, rounding to nearest: a domain error shows as its
// default value and its flag instead of a fault.
constexpr uint16_t kAllMasked = 0x137F;

// The condition flags `f` raises under kAllMasked, from clear flags; afterwards the caller's
// control word is back and the flags are clear.
template <typename F>
uint16_t FlagsRaisedBy(F f) {
    uint16_t caller = x87::fnstcw();
    x87::fldcw(kAllMasked);
    x87::fnclex();
    f();
    uint16_t flags = x87::fnstsw() & x87::cw::kMaskAll;
    x87::fnclex();
    x87::fldcw(caller);
    return flags;
}

// A suite whose every test runs under kAllMasked.
class AllMaskedTest : public ::testing::Test {
protected:
    void SetUp() override {
        caller_ = x87::fnstcw();
        x87::fnclex();
        x87::fldcw(kAllMasked);
    }
    void TearDown() override {
        x87::fnclex();
        x87::fldcw(caller_);
    }

private:
    uint16_t caller_ = 0;
};

// Same extended bit pattern (tells -0 from +0, and one NaN from another); on failure both values
// as sign/exponent word, significand and decimal.
inline ::testing::AssertionResult SameBits(Extended expected, Extended actual) {
    if (x87::SignExponentOf(expected) == x87::SignExponentOf(actual) &&
        x87::SignificandOf(expected) == x87::SignificandOf(actual))
        return ::testing::AssertionSuccess();
    char text[160];
    std::snprintf(text, sizeof text, "expected %04X:%016llX (%.21Lg), got %04X:%016llX (%.21Lg)",
                  x87::SignExponentOf(expected), static_cast<unsigned long long>(x87::SignificandOf(expected)),
                  expected, x87::SignExponentOf(actual), static_cast<unsigned long long>(x87::SignificandOf(actual)),
                  actual);
    return ::testing::AssertionFailure() << text;
}

}  // namespace testing_support
