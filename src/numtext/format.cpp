#include "numtext/format.h"

#include <bit>
#include <cstring>

#include "x87/x87.h"

namespace numtext {

using x87::Extended;

namespace {
constexpr Extended kScaleUpBelow = 5000000000000.0L;     // 5e12
constexpr Extended kScaleDownFrom = 10000000000000.0L;   // 1e13
constexpr int64_t kFifteenDigits = 100000000000000;      // 1e14, the smallest 15-digit integer
constexpr int kDigits = 15;

// "00" to "99".
struct DigitPairs {
    char chars[200];
};
constexpr DigitPairs MakeDigitPairs() {
    DigitPairs pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs.chars[2 * i] = static_cast<char>('0' + i / 10);
        pairs.chars[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}
constexpr DigitPairs kDigitPairs = MakeDigitPairs();

// Eight decimal digits of x < 10^8 as characters in one word, the first in the low byte, as they
// lie in memory on this little-endian machine; taken two at a time.
uint64_t EightDigits(uint32_t x) {
    uint64_t word = 0;
    for (int shift = 48; shift >= 0; shift -= 16) {
        uint16_t pair;
        std::memcpy(&pair, kDigitPairs.chars + 2 * (x % 100), 2);
        word |= uint64_t{pair} << shift;
        x /= 100;
    }
    return word;
}

constexpr uint64_t kEightZeros = 0x3030303030303030;  // "00000000"

// The 15 decimal digits of d (10^14 <= d < 10^15), most significant first, written to padded[1]
// to padded[15] (padded[0] gets a '0'): two words of eight, whose chains of divisions overlap.
// Returns how many '0' characters end them, at most 14 (the first digit is never 0), read from the
// words themselves: the last digit of a word is its high byte.
int FifteenDigits(uint64_t d, char* padded) {
    uint64_t first = EightDigits(static_cast<uint32_t>(d / 100000000));  // '0' and 7 digits
    uint64_t second = EightDigits(static_cast<uint32_t>(d % 100000000));
    std::memcpy(padded, &first, 8);
    std::memcpy(padded + 8, &second, 8);
    if (second != kEightZeros) return std::countl_zero(second ^ kEightZeros) / 8;
    return 8 + std::countl_zero(first ^ kEightZeros) / 8;
}

std::size_t Copy(const char* text, char* out) {
    std::size_t n = std::strlen(text);
    std::memcpy(out, text, n + 1);
    return n;
}
}  // namespace

std::size_t FloatToText(double v, char* out) {
    Extended e = v;
    // NaN is unordered, so it fails both tests and reads as zero.
    if (!(e < 0) && !(e > 0)) return Copy("0", out);
    bool negative = e < 0;
    e = x87::fabs(e);
    if (e == x87::kInfinity) return Copy(negative ? "-INF" : "INF", out);

    int point = kDigits;  // the value is 0.d1...d15 * 10^point
    if (e < kScaleUpBelow) {
        // Under 64-bit precision the first four steps are exact (53 bits times 5^4 fit in 64), so
        // the fifth rounds the exact E * 10^5 once: when five steps are due (E * 10^4, exact, is
        // still below the bound) they are one multiplication by 10^5, with the same value and
        // flags and a shorter chain of dependent steps.
        if ((x87::fnstcw() & x87::cw::kPrecisionMask) == x87::cw::kPrecision64 && e * 10000 < kScaleUpBelow) {
            e = e * 100000;
            point -= 5;
        }
        while (e < kScaleUpBelow) {
            e = e * 10;
            --point;
        }
    } else {
        while (e >= kScaleDownFrom) {
            e = e / 10;
            ++point;
        }
    }
    int64_t d = x87::fistp64(e);
    while (d < kFifteenDigits) {
        e = e * 10;
        --point;
        d = x87::fistp64(e);
    }

    // Room behind the digits for the fixed-size copies below, which carry a byte or two of slack
    // that the text overwrites or ends before.
    char padded[1 + kDigits + 16] = {};
    int zeros = FifteenDigits(static_cast<uint64_t>(d), padded);
    const char* digits = padded + 1;

    char* p = out;
    if (negative) *p++ = '-';
    if (point >= kDigits) {
        std::memcpy(p, digits, kDigits);
        p += kDigits;
        std::memset(p, '0', static_cast<std::size_t>(point - kDigits));
        p += point - kDigits;
    } else {
        // Trailing zeros go, then the point if nothing follows it.
        if (point <= 0) {
            *p++ = '0';
            *p++ = '.';
            std::memset(p, '0', static_cast<std::size_t>(-point));
            p += -point;
            std::memcpy(p, digits, kDigits);
            p += kDigits - zeros;  // the leading digit is never 0
        } else {
            // d1...dN, the point, d(N+1)...d15: the digits, then those after the point again, one
            // place on.
            std::memcpy(p, digits, 16);
            std::memcpy(p + point + 1, digits + point, 16);
            p[point] = '.';
            int fraction_digits = kDigits - point - zeros;
            p += fraction_digits > 0 ? point + 1 + fraction_digits : point;
        }
    }
    *p = '\0';
    return static_cast<std::size_t>(p - out);
}

std::size_t IntToText(int32_t v, char* out) {
    uint32_t magnitude = static_cast<uint32_t>(v);
    if (v < 0) magnitude = 0u - magnitude;
    char digits[kIntTextCapacity];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    char* p = out;
    if (v < 0) *p++ = '-';
    while (n > 0) *p++ = digits[--n];
    *p = '\0';
    return static_cast<std::size_t>(p - out);
}

}  // namespace numtext
