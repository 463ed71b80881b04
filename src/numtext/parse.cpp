#include "numtext/parse.h"

#include <cfloat>
#include <cstring>

#include "rodived/explog.h"
#include "x87/x87.h"

namespace numtext {

using x87::Extended;

namespace {
// The extended value nearest 1/10: 14757395258967641293 / 2^67, slightly above 0.1.
constexpr Extended kTenth = x87::FromBits(0x3FFB, 0xCCCCCCCCCCCCCCCD);  // 0.1000000000000000000013553
}  // namespace

namespace {
// ---- exact shortcuts ----------------------------------------------------------------------------
// Two shortcuts give the same bits and the same flags as the digit loop, and are taken only under
// the control words for which that holds.
//
// Integer digits: the step ((R*10) + b) - 48 forms R*10 + b, up to 57 above the next R, before
// it subtracts. While that intermediate stays within 2^53 every operation of the step and its
// rounding to 64 bits are exact under 53- or 64-bit precision and any rounding, so R can be
// accumulated as an integer. A digit is taken this way only while R <= kExactIntegerLimit; the
// first R that fails is 900719925474094, whose step with the digit 9 forms 9007199254740997, which
// has no 53-bit significand. With 24-bit precision the steps round, and the loop does them one by
// one.
constexpr uint64_t kTwoTo53 = uint64_t{1} << 53;
constexpr uint64_t kExactIntegerLimit = (kTwoTo53 - '9') / 10;
static_assert(kExactIntegerLimit == 900719925474093);
static_assert(kExactIntegerLimit * 10 + '9' <= kTwoTo53);
static_assert((kExactIntegerLimit + 1) * 10 + '9' > kTwoTo53);

bool IntegerShortcutHolds(uint16_t control_word) {
    return (control_word & x87::cw::kPrecisionMask) >= 0x0200;  // 53- or 64-bit precision
}

// Weights: W after k digits past the point depends only on k and on the rounding and precision
// control, so the weights are made once per such control, by the very steps of the loop. Making
// them raises only the precision flag, as the loop would at its first weight; so the table is
// used only where precision is masked, and holds no weight small enough to underflow.
constexpr int kTabledWeights = 40;

struct WeightTable {
    uint16_t control = 0xFFFF;  // rounding and precision bits the weights were made under
    double weights[kTabledWeights + 1];
};
WeightTable weight_table;

const double* WeightsFor(uint16_t control_word) {
    uint16_t control = control_word & (x87::cw::kRoundingMask | x87::cw::kPrecisionMask);
    if (weight_table.control != control) {
        Extended w = 1;
        weight_table.weights[0] = 1;
        for (int k = 1; k <= kTabledWeights; ++k) {
            w = x87::RoundToDouble(w * kTenth);
            weight_table.weights[k] = static_cast<double>(w);
        }
        weight_table.control = control;
    }
    return weight_table.weights;
}

// Powers of ten: IntPower(10, n) depends only on n and on the rounding and precision control, and
// the flags it raises are sticky. So a power made before is used again when every flag that stood
// once it was made (those it raised among them) stands now and is masked: making it again would
// change neither a bit nor a flag. A list of like exponents then pays for its power once, which
// matters most for an overflowing power: each of its infinite products costs a microcode assist.
constexpr int kRememberedPowers = 16;  // by exponent modulo 16

struct RememberedPower {
    int32_t exponent = 0;
    uint16_t control = 0xFFFF;  // rounding and precision bits it was made under; 0xFFFF: none yet
    uint16_t flags = 0;         // exception flags standing just after it was made
    Extended value = 0;
};
RememberedPower remembered_powers[kRememberedPowers];

Extended PowerOfTen(int32_t n, uint16_t control_word) {
    uint16_t control = control_word & (x87::cw::kRoundingMask | x87::cw::kPrecisionMask);
    RememberedPower& remembered = remembered_powers[static_cast<uint32_t>(n) % kRememberedPowers];
    if (remembered.control == control && remembered.exponent == n) {
        uint16_t missing = remembered.flags & ~x87::fnstsw() & x87::cw::kMaskAll;
        uint16_t unmasked = remembered.flags & ~control_word & x87::cw::kMaskAll;
        if (missing == 0 && unmasked == 0) return remembered.value;
    }
    // Settled: a fault surfaces before the entry is touched, so no entry holds a power unmade.
    Extended value = x87::Settled(rodived::IntPower(10, n));
    remembered.value = value;
    remembered.flags = x87::fnstsw() & x87::cw::kMaskAll;
    remembered.exponent = n;
    remembered.control = control;
    return value;
}

// The exponent step's product. An infinite power times a finite non-zero R is that infinity with
// R's sign, exactly and without a flag (R is a 64-bit value held widened, never an extended
// denormal); the multiplication would cost a microcode assist.
Extended TimesPower(Extended power, Extended r) {
    if (x87::IsInfinity(power) && r != 0 && !x87::IsInfinity(r)) return r < 0 ? -power : power;
    return power * r;
}

// The exponent step's rounding store. A product of at least 2^1024 in magnitude, or below 2^-1076
// (under half the smallest subnormal, clear of every rounding boundary), rounds to a value that
// the rounding control and the sign alone decide (infinity or the largest double; zero or the
// smallest subnormal), and raises overflow or underflow, and precision. Once those two flags
// stand and are masked, that value is taken without the store, which would cost a microcode
// assist; anything else goes through the store.
constexpr uint16_t kBiasedTwoTo1024 = 0x3FFF + 1024;              // from here on it overflows
constexpr uint16_t kBiasedBelowTwoToMinus1076 = 0x3FFF - 1077;    // up to here it underflows
constexpr Extended kLargestDouble = x87::FromBits(0x43FE, 0xFFFFFFFFFFFFF800);      // 1.7976931348623157e308
static_assert(kLargestDouble == DBL_MAX);

Extended ProductRoundedToDouble(Extended x, uint16_t control_word) {
    constexpr uint16_t kOverflowed = x87::cw::kMaskOverflow | x87::cw::kMaskPrecision;
    constexpr uint16_t kUnderflowed = x87::cw::kMaskUnderflow | x87::cw::kMaskPrecision;
    uint16_t standing = x87::fnstsw() & control_word;  // flags that stand and are masked
    if ((standing & kOverflowed) != kOverflowed && (standing & kUnderflowed) != kUnderflowed)
        return x87::RoundToDouble(x);  // the usual case, decided without looking at x
    uint16_t sign_exponent = x87::SignExponentOf(x);
    uint16_t biased = sign_exponent & 0x7FFF;
    bool overflows = biased >= kBiasedTwoTo1024 && biased != 0x7FFF;
    bool underflows = biased != 0 && biased <= kBiasedBelowTwoToMinus1076;
    if (overflows || underflows) {
        uint16_t raised = overflows ? kOverflowed : kUnderflowed;
        if ((standing & raised) == raised) {
            bool negative = (sign_exponent & 0x8000) != 0;
            uint16_t rounding = control_word & x87::cw::kRoundingMask;
            bool toward_own_infinity = rounding == (negative ? x87::cw::kRoundDown : x87::cw::kRoundUp);
            if (overflows) {
                bool infinite = toward_own_infinity || rounding == x87::cw::kRoundToNearest;
                Extended magnitude = infinite ? x87::kInfinity : kLargestDouble;
                return negative ? -magnitude : magnitude;
            }
            // Rounded away from zero it is the smallest subnormal, a double whose loading may
            // signal a denormal operand: that value is left to the store.
            if (!toward_own_infinity) return negative ? -0.0L : 0.0L;
        }
    }
    return x87::RoundToDouble(x);
}

// ---- the digit loop -----------------------------------------------------------------------------

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The step of a digit after the point: R := (d * W) + R, rounded to a 64-bit float.
Extended DigitAfterPoint(Extended r, char digit, Extended w) {
    return x87::RoundToDouble((static_cast<Extended>(digit - '0') * w) + r);
}

// Where the digit loop has something left to do after an infinite R: the first point or exponent
// letter (or, within a field, the separator) from `p` on; `end` if there is none.
template <bool kWithinField>
const char* NextPointOrExponent(const char* p, const char* end, char separator) {
    for (; p < end; ++p) {
        char c = *p;
        if (c == '.' || c == 'E' || c == 'e' || (kWithinField && c == separator)) break;
    }
    return p;
}

const char* FindSeparator(const char* p, const char* end, char separator) {
    const void* hit = std::memchr(p, separator, static_cast<std::size_t>(end - p));
    return hit == nullptr ? end : static_cast<const char*>(hit);
}

// The common form: [-]digits[.digits] and nothing else, at most 15 digits before the point (so all
// within the integer shortcut) and at most kTabledWeights after it, under a control word where both
// shortcuts hold. The text is checked by a scan before any arithmetic; then the loop's steps for it
// run in a straight line. False, with nothing computed, for any other text.
constexpr int kCommonIntegerDigits = 15;
static_assert(99999999999999 <= kExactIntegerLimit);  // R before the 15th digit

template <bool kWithinField>
bool ReadCommonForm(const char*& p, const char* end, uint16_t control_word, char separator, double& value) {
    if (!IntegerShortcutHolds(control_word) || (control_word & x87::cw::kMaskPrecision) == 0) return false;
    const char* q = p;
    bool negative = q < end && *q == '-';
    if (negative) ++q;
    const char* integer_digits = q;
    while (q < end && IsDigit(*q)) ++q;
    if (q - integer_digits > kCommonIntegerDigits) return false;
    const char* integer_end = q;
    const char* fraction_digits = q;
    if (q < end && *q == '.') {
        fraction_digits = ++q;
        while (q < end && IsDigit(*q)) ++q;
        if (q - fraction_digits > kTabledWeights) return false;
    }
    if (q < end && !(kWithinField && *q == separator)) return false;

    uint64_t integer = 0;
    for (const char* d = integer_digits; d < integer_end; ++d) integer = integer * 10 + static_cast<uint64_t>(*d - '0');
    Extended r = static_cast<Extended>(integer);
    if (integer == 0 && integer_end > integer_digits && (control_word & x87::cw::kRoundingMask) == x87::cw::kRoundDown) r = -r;
    if (q > fraction_digits) {
        const double* weights = WeightsFor(control_word);
        // The first weight, 1 * t, is a real step, as in the loop: its rounding raises the flag.
        r = DigitAfterPoint(r, fraction_digits[0], x87::RoundToDouble(kTenth));
        int k = 2;
        for (const char* d = fraction_digits + 1; d < q; ++d) r = DigitAfterPoint(r, *d, weights[k++]);
    }
    if (negative) r = -r;
    value = static_cast<double>(r);
    p = kWithinField && q < end ? q + 1 : q;
    return true;
}

// TextToFloat of the characters from `p` to `end`, under `control_word`. Within a field, the text
// ends at the first `separator` instead, and `p` is left just past it: TakeField and TextToFloat
// in one pass.
template <bool kWithinField>
double ReadNumber(const char*& p, const char* end, uint16_t control_word, char separator) {
    double common;
    if (ReadCommonForm<kWithinField>(p, end, control_word, separator, common)) return common;

    Extended r = 0;  // always a 64-bit float value, held widened
    bool negative = p < end && *p == '-';
    if (negative) ++p;

    // Leading integer digits, exactly. Anything else ends the shortcut and the loop takes over.
    if (IntegerShortcutHolds(control_word)) {
        uint64_t integer = 0;
        const char* first = p;
        while (p < end && IsDigit(*p) && integer <= kExactIntegerLimit)
            integer = integer * 10 + static_cast<uint64_t>(*p++ - '0');
        r = static_cast<Extended>(integer);
        // Rounding downward, the loop's 48 - 48 is -0, and -0 stays -0 through further zeros.
        if (integer == 0 && p > first && (control_word & x87::cw::kRoundingMask) == x87::cw::kRoundDown) r = -r;
    }

    bool point_seen = false;
    Extended w = 1;  // weight of the next digit after the point
    const double* weights = nullptr;                 // made on the first digit after the point
    int digits_after_point = 0;                       // -1: the weights are not tabled
    bool weight_settled = false;                      // the weight step gives W back unchanged
    if ((control_word & x87::cw::kMaskPrecision) == 0) digits_after_point = -1;
    for (; p < end; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '.') {
            if (point_seen) break;
            point_seen = true;
        } else if (IsDigit(static_cast<char>(c))) {
            if (!point_seen) {
                r = x87::RoundToDouble(((r * 10) + static_cast<Extended>(c)) - 48);
                // An infinite R stays infinite through every further digit step without raising a
                // flag, and any byte that is neither a digit nor the point nor an exponent letter
                // is skipped anyway: go straight to the next point or exponent letter.
                if (x87::IsInfinity(r)) p = NextPointOrExponent<kWithinField>(p + 1, end, separator) - 1;
            } else {
                if (digits_after_point > 0 && digits_after_point < kTabledWeights) {
                    w = weights[++digits_after_point];
                } else if (digits_after_point == 0) {
                    // The first weight is a real step: it raises the precision flag as the loop's
                    // steps would, whether or not the table is already made.
                    weights = WeightsFor(control_word);
                    w = x87::RoundToDouble(w * kTenth);
                    digits_after_point = 1;
                } else if (!weight_settled) {
                    // A weight that the step gives back unchanged (the smallest subnormal, rounding
                    // upward) is given back again with the flags its first return raised, at the
                    // cost of a microcode assist each time: keep it instead.
                    Extended next = x87::RoundToDouble(w * kTenth);
                    weight_settled = next == w;
                    w = next;
                    if (digits_after_point >= 0) ++digits_after_point;
                }
                r = DigitAfterPoint(r, static_cast<char>(c), w);
                // A weight that has underflowed to zero stays zero, and each further digit adds
                // a zero to R (the sign of a zero R kept), exactly and without a flag: go straight
                // to the next point or exponent letter.
                if (w == 0) p = NextPointOrExponent<kWithinField>(p + 1, end, separator) - 1;
            }
        } else if (c == 'E' || c == 'e') {
            const char* exponent_end = kWithinField ? FindSeparator(p + 1, end, separator) : end;
            int32_t n = TextToInt({p + 1, static_cast<std::size_t>(exponent_end - (p + 1))});
            r = ProductRoundedToDouble(TimesPower(PowerOfTen(n, control_word), r), control_word);
            p = exponent_end;
            break;
        } else if (kWithinField && c == static_cast<unsigned char>(separator)) {
            break;
        }
    }
    if (kWithinField && p < end) {
        if (*p != separator) p = FindSeparator(p, end, separator);  // after a second point
        if (p < end) ++p;
    }
    if (negative) r = -r;
    return static_cast<double>(r);
}
}  // namespace

double TextToFloat(std::string_view text) {
    if (text.empty()) return 0;
    const char* p = text.data();
    return ReadNumber<false>(p, p + text.size(), x87::fnstcw(), 0);
}

FloatFieldReader::FloatFieldReader(char separator) : control_word_(x87::fnstcw()), separator_(separator) {}

double FloatFieldReader::Next(std::string_view& rest) {
    const char* p = rest.data();
    const char* end = p + rest.size();
    double value = ReadNumber<true>(p, end, control_word_, separator_);
    rest = {p, static_cast<std::size_t>(end - p)};
    return value;
}

int32_t TextToInt(std::string_view text) {
    uint32_t v = 0;
    if (text.empty()) return 0;
    std::size_t i = 0;
    bool negative = text[0] == '-';
    if (negative || text[0] == '+') i = 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) v = v * 10u + static_cast<uint32_t>(text[i] - '0');
    if (negative) v = 0u - v;
    return static_cast<int32_t>(v);
}

}  // namespace numtext
