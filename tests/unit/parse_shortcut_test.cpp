// The parser's and the powering's exact shortcuts against the plain loops they stand for: same
// bits, same flags, under every rounding and precision control; and under unmasked words, the
// same fault or none.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "host/loader.h"
#include "numtext/parse.h"
#include "pfunc/fields.h"
#include "rodived/explog.h"
#include "x87/x87.h"

namespace {

using x87::Extended;

// Repeated squaring, every square formed, every bit multiplied in.
Extended PlainIntPower(Extended base, int32_t n) {
    Extended result = 1.0L;
    if (n == 0) return result;
    Extended factor = base;
    uint32_t remaining = static_cast<uint32_t>(n);
    if (n < 0) {
        factor = 1.0L / factor;
        remaining = 0u - remaining;
    }
    for (;;) {
        bool bit = (remaining & 1u) != 0;
        remaining >>= 1;
        if (bit) {
            result = result * factor;
            if (remaining == 0) break;
        }
        factor = factor * factor;
    }
    return result;
}

// The digit loop, step by step, without shortcuts.
double DigitByDigit(std::string_view text) {
    constexpr Extended kTenth = x87::FromBits(0x3FFB, 0xCCCCCCCCCCCCCCCD);
    Extended r = 0;
    if (text.empty()) return 0;
    std::size_t i = text[0] == '-' ? 1 : 0;
    bool point_seen = false;
    Extended w = 1;
    for (; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '.') {
            if (point_seen) break;
            point_seen = true;
        } else if (c >= '0' && c <= '9') {
            if (!point_seen) {
                r = x87::RoundToDouble(((r * 10) + static_cast<Extended>(c)) - 48);
            } else {
                w = x87::RoundToDouble(w * kTenth);
                r = x87::RoundToDouble((static_cast<Extended>(c - '0') * w) + r);
            }
        } else if (c == 'E' || c == 'e') {
            r = x87::RoundToDouble(PlainIntPower(10, numtext::TextToInt(text.substr(i + 1))) * r);
            break;
        }
    }
    if (text[0] == '-') r = -r;
    return static_cast<double>(r);
}

std::string RandomNumberText(std::mt19937_64& random) {
    static const char kAlphabet[] = "0123456789012345678901234567890123456789.., |-e";
    std::string text;
    int integer_digits = static_cast<int>(random() % 22);
    for (int k = 0; k < integer_digits; ++k) text += static_cast<char>('0' + random() % 10);
    if (random() % 4 != 0) {
        text += '.';
        int fraction_digits = static_cast<int>(random() % 60);
        for (int k = 0; k < fraction_digits; ++k) text += static_cast<char>('0' + random() % 10);
    }
    if (random() % 8 == 0) text.insert(random() % (text.size() + 1), 1, kAlphabet[random() % (sizeof kAlphabet - 1)]);
    if (random() % 5 == 0) text = "-" + text;
    return text;
}

// Bits and flags of the parse of `text` under `word`, by the parser and by the plain loop.
struct Parsed {
    double value;
    uint16_t flags;
};
template <typename Parse>
Parsed ParseUnder(uint16_t word, const std::string& text, Parse parse) {
    uint16_t saved = x87::fnstcw();
    x87::fldcw(word);
    x87::fnclex();
    double value = parse(text);
    uint16_t flags = x87::fnstsw() & 0x3F;
    x87::fnclex();
    x87::fldcw(saved);
    return {value, flags};
}

// Words that mask every condition: each rounding control, each precision control.
const uint16_t kMaskedWords[] = {0x137F, 0x027F, 0x007F, 0x0F7F, 0x177F, 0x1B7F, 0x037F};
// Words that leave conditions unmasked: the hosts' usual one, then each condition alone.
const uint16_t kUnmaskedWords[] = {0x1372, 0x0272, 0x137E, 0x137D, 0x137B, 0x1377, 0x136F, 0x135F, 0x0F72};

// What became of one computation under one control word: the fault, or the bits and the flags.
struct Outcome {
    host::Outcome outcome;
    uint32_t fault_code;
    uint16_t flags;
    unsigned char bits[10];
};
std::function<Extended()> computation;
Extended computed;
Outcome Under(uint16_t word, std::function<Extended()> f) {
    computation = std::move(f);
    uint16_t saved = x87::fnstcw();
    host::CallResult call = host::GuardedCall([] { computed = x87::Settled(computation()); }, word);
    Outcome o{call.outcome, call.fault_code, 0, {}};
    if (call.outcome == host::Outcome::kReturned) {
        o.flags = x87::fnstsw() & x87::cw::kMaskAll;
        std::memcpy(o.bits, &computed, sizeof o.bits);
    }
    x87::fnclex();
    x87::fldcw(saved);
    return o;
}
void ExpectSameOutcome(const Outcome& expected, const Outcome& actual, uint16_t word, const std::string& what) {
    ASSERT_EQ(expected.outcome, actual.outcome) << "cw " << std::hex << word << ' ' << what;
    ASSERT_EQ(expected.fault_code, actual.fault_code) << "cw " << std::hex << word << ' ' << what;
    ASSERT_EQ(expected.flags, actual.flags) << "cw " << std::hex << word << ' ' << what;
    ASSERT_EQ(0, std::memcmp(expected.bits, actual.bits, sizeof expected.bits)) << "cw " << std::hex << word << ' ' << what;
}

// Every integer across the end of the exact integer shortcut (2^53 = 9007199254740992), under
// 53-bit precision (where the digit step's intermediate R*10 + b rounds first) and 64-bit.
TEST(ParseShortcutTest, IntegersAcrossTwoTo53MatchTheDigitLoop) {
    const uint16_t words[] = {0x027F, 0x0A7F, 0x127F, 0x137F};
    for (uint16_t word : words) {
        for (uint64_t n = 9007199254740930; n <= 9007199254741000; ++n) {
            for (const std::string& text : {std::to_string(n), std::to_string(-static_cast<int64_t>(n))}) {
                Parsed expected = ParseUnder(word, text, DigitByDigit);
                Parsed actual = ParseUnder(word, text, numtext::TextToFloat);
                ASSERT_EQ(0, std::memcmp(&expected.value, &actual.value, sizeof(double))) << "cw " << std::hex << word << ' ' << text;
                ASSERT_EQ(expected.flags, actual.flags) << "cw " << std::hex << word << ' ' << text;
            }
        }
    }
}

TEST(ParseShortcutTest, SameBitsAndFlagsAsTheDigitLoopUnderEveryControl) {
    const uint16_t masked[] = {0x137F, 0x127F, 0x027F, 0x007F, 0x177F, 0x1B7F, 0x1F7F, 0x0F7F, 0x037F};
    std::mt19937_64 random(20261211);
    for (const auto& words : {std::vector<uint16_t>(std::begin(masked), std::end(masked)),
                              std::vector<uint16_t>(std::begin(kUnmaskedWords), std::end(kUnmaskedWords))}) {
        for (uint16_t word : words) {
            for (int n = 0; n < 4000; ++n) {
                std::string text = RandomNumberText(random);
                Outcome expected = Under(word, [&] { return Extended{DigitByDigit(text)}; });
                Outcome actual = Under(word, [&] { return Extended{numtext::TextToFloat(text)}; });
                ExpectSameOutcome(expected, actual, word, '"' + text + '"');
            }
        }
    }
}

// A list read with the one-pass field reader, against TakeField and TextToFloat field by field:
// the same values, and the same flags or the same fault.
std::vector<double> read_values;
std::string_view list_text;
Outcome ListUnder(uint16_t word, void (*read)()) {
    read_values.clear();
    uint16_t saved = x87::fnstcw();
    host::CallResult call = host::GuardedCall(read, word);
    Outcome o{call.outcome, call.fault_code, 0, {}};
    if (call.outcome == host::Outcome::kReturned) o.flags = x87::fnstsw() & x87::cw::kMaskAll;
    x87::fnclex();
    x87::fldcw(saved);
    return o;
}

TEST(ParseShortcutTest, FieldReaderMatchesTakeFieldThenTextToFloat) {
    const std::string nines(400, '9');
    std::vector<std::string> lists = {
        "",           "|",           "||",          "5",           "1|",          "|1",
        "1.5|2.5|",   "1.2.3|4",     "1.2.3",       "1e5|2",       "1e|2",        "1e-|2",
        "1e2.5|3|",   "-|-5",        " -5|-0",      "1,5|2",       "a|b|",        "0.1|0.7|6.02e23",
        nines + "|1", nines + ".5|2", nines + "e-99999|1", "9e2147483647|1.5", "1e-2147483648|-0",
        "0." + nines + "|2.5|0." + nines + "e2|" + nines};
    std::mt19937_64 random(1251);
    for (int n = 0; n < 400; ++n) {
        std::string list;
        for (int k = static_cast<int>(random() % 12); k >= 0; --k) list += RandomNumberText(random) + '|';
        if (random() % 2 == 0) list.pop_back();
        lists.push_back(list);
    }
    for (const uint16_t* words : {kMaskedWords, kUnmaskedWords}) {
        std::size_t count = words == kMaskedWords ? std::size(kMaskedWords) : std::size(kUnmaskedWords);
        for (std::size_t w = 0; w < count; ++w) {
            for (const std::string& list : lists) {
                list_text = list;
                Outcome expected = ListUnder(words[w], [] {
                    std::string_view rest = list_text;
                    while (!rest.empty()) read_values.push_back(numtext::TextToFloat(pfunc::TakeField(rest, "|")));
                });
                std::vector<double> expected_values = read_values;
                Outcome actual = ListUnder(words[w], [] {
                    numtext::FloatFieldReader fields('|');
                    std::string_view rest = list_text;
                    while (!rest.empty()) read_values.push_back(fields.Next(rest));
                });
                ExpectSameOutcome(expected, actual, words[w], '"' + list.substr(0, 60) + '"');
                ASSERT_EQ(expected_values.size(), read_values.size()) << '"' << list.substr(0, 60) << '"';
                for (std::size_t i = 0; i < read_values.size(); ++i)
                    ASSERT_EQ(0, std::memcmp(&expected_values[i], &read_values[i], sizeof(double)))
                        << "cw " << std::hex << words[w] << " \"" << list.substr(0, 60) << "\" field " << std::dec << i;
            }
        }
    }
}

// Texts whose value overflows before the point, with every kind of byte after the overflow:
// digits, skipped bytes, a point with digits, exponents, a second point.
TEST(ParseShortcutTest, OverflowedDigitsMatchTheDigitLoopUnderEveryWord) {
    const std::string nines(400, '9');
    const std::string texts[] = {
        nines,
        "-" + nines,
        std::string(309, '1') + "0",
        nines + ".5",
        nines + "." + nines,
        nines + ".5.7",
        nines + ", |x+-\xff 123",
        nines + " 1,2|3.25e1",
        nines + "e-400",
        nines + "e-99999",  // a zero power: invalid, not a quiet infinity
        nines + "E-99999",
        nines + "." + std::string(330, '0') + "1",  // the weights underflow
        nines + "E-2147483648",
        nines + "e0",
        nines + "e",
        "0." + std::string(330, '0') + "1" + nines,
        "1e2147483647",
        "9e2147483647",
        "-9e2147483647",
        "0e2147483647",
        "1e-2147483648",
        "1e-2147483647",
        "1.5e4931",
        "1.5e-4940",
        "12345e8192",
        // Digits after a weight that has underflowed to zero, then what may end them.
        "0." + std::string(400, '7'),
        "-0." + std::string(400, '7'),
        "0." + std::string(400, '7') + "e5",
        "0." + std::string(400, '7') + "E-3",
        "0." + std::string(400, '7') + ".25",
        "1." + std::string(360, '0') + "9 x,|5",
        "-0.0" + std::string(400, '0') + "1",  // negative zero under rounding down
        "0." + std::string(360, '0') + "3" + std::string(40, '9'),  // a subnormal R
        "7." + std::string(400, '1') + "e-2",
    };
    for (const uint16_t* words : {kMaskedWords, kUnmaskedWords}) {
        std::size_t count = words == kMaskedWords ? std::size(kMaskedWords) : std::size(kUnmaskedWords);
        for (std::size_t w = 0; w < count; ++w) {
            for (const std::string& text : texts) {
                Outcome expected = Under(words[w], [&] { return Extended{DigitByDigit(text)}; });
                Outcome actual = Under(words[w], [&] { return Extended{numtext::TextToFloat(text)}; });
                ExpectSameOutcome(expected, actual, words[w], '"' + text.substr(0, 40) + '"');
            }
        }
    }
}

// Powers of ten made once are used again while the flags they raised stand. Texts read one after
// the other without clearing the flags in between (except at "clear"), each word after the last,
// so a power made under one word is met under the next: after every text the same bits and the
// same flags as the plain loop, and under unmasked words the same fault after the same texts.
std::vector<std::string> sequence_texts;
std::vector<Parsed> sequence_read;
double (*sequence_parse)(std::string_view);
Outcome SequenceUnder(uint16_t word, double (*parse)(std::string_view)) {
    sequence_read.clear();
    sequence_parse = parse;
    uint16_t saved = x87::fnstcw();
    host::CallResult call = host::GuardedCall(
        [] {
            for (const std::string& text : sequence_texts) {
                if (text == "clear") {
                    x87::fnclex();
                    continue;
                }
                double value = sequence_parse(text);
                sequence_read.push_back({value, static_cast<uint16_t>(x87::fnstsw() & x87::cw::kMaskAll)});
            }
        },
        word);
    Outcome o{call.outcome, call.fault_code, 0, {}};
    x87::fnclex();
    x87::fldcw(saved);
    return o;
}

TEST(ParseShortcutTest, RepeatedExponentsMatchTheDigitLoopWhateverFlagsStand) {
    sequence_texts = {"9e2147483647", "9e2147483647", "-9e2147483647", "0e2147483647", "9e2147483647", "clear",
                      "9e2147483647", "1e5",          "1e21",          "1e5",          "7e21",         "1e-400",
                      "1e-400",       "clear",        "3e-400",        "1e-2147483648", "1e-2147483648", "-0e-2147483648",
                      "12345e8192",   "12345e8192",   "1.5e4931",      "1.5e4931",      "clear",        "1.5e4931",
                      "0.1e2147483647", std::string(400, '9') + "e2147483647", "5e17",  "5e17",         "2e-5",
                      "clear",        "2e-5",         "2e-5",
                      // Products the rounding store takes out of range, either sign, and beside the
                      // bounds of the shortcut: 2^1024 = 1.797...59e308, 2^-1076 = 1.235e-324.
                      "1e400",        "1e400",        "-1e400",        "-1e400",       "clear",        "-1e400",
                      "1.8e308",      "1.7976931348623158e308", "-1.7976931348623158e308", "1.7976931348623157e308",
                      "1e-400",       "-1e-400",      "-1e-400",       "1.2e-324",     "-1.2e-324",    "1.3e-324",
                      "-1.3e-324",    "2.4703282292062328e-324", "-2.4703282292062328e-324", "4e-324", "1e-310",
                      "clear",        "-1e-400",      "-1e-400",       "clear",        "-1e-400",      "1e-400",
                      "clear",        "1e-400",       "-1e-400"};
    for (const uint16_t* words : {kMaskedWords, kUnmaskedWords}) {
        std::size_t count = words == kMaskedWords ? std::size(kMaskedWords) : std::size(kUnmaskedWords);
        for (std::size_t w = 0; w < count; ++w) {
            Outcome expected = SequenceUnder(words[w], [](std::string_view text) { return DigitByDigit(text); });
            std::vector<Parsed> expected_read = sequence_read;
            Outcome actual = SequenceUnder(words[w], numtext::TextToFloat);
            ExpectSameOutcome(expected, actual, words[w], "sequence");
            ASSERT_EQ(expected_read.size(), sequence_read.size()) << "cw " << std::hex << words[w];
            for (std::size_t i = 0; i < sequence_read.size(); ++i) {
                ASSERT_EQ(0, std::memcmp(&expected_read[i].value, &sequence_read[i].value, sizeof(double)))
                    << "cw " << std::hex << words[w] << " text " << std::dec << i;
                ASSERT_EQ(expected_read[i].flags, sequence_read[i].flags) << "cw " << std::hex << words[w] << " text " << std::dec << i;
            }
        }
    }
}

// Bases whose squares overflow, underflow, stay put or are special from the start, against
// exponents that leave many bits after the overflow, few, or none.
TEST(ParseShortcutTest, IntPowerMatchesThePlainSquaringUnderEveryWord) {
    const Extended kLargest = x87::FromBits(0x7FFE, 0xFFFFFFFFFFFFFFFF);
    const Extended kSmallestDenormal = x87::FromBits(0x0000, 0x0000000000000001);
    const Extended kInfinity = x87::FromBits(0x7FFF, 0x8000000000000000);
    const Extended bases[] = {10, -10, 0.1L, 2, -0.5L, 1.0000000001L, 1, 1e4000L, -1e3000L, 1e-4000L, kLargest,
                              kSmallestDenormal, kInfinity, -kInfinity, 0, -0.0L, __builtin_nanl("")};
    const int32_t exponents[] = {0,     1,     -1,          2,           3,           13,        14,
                                 -14,   8191,  8192,        65535,       -65535,      1000000,   0x40000000,
                                 0x40000001, 2147483647, -2147483647, INT32_MIN, 0x7FFF0000};
    for (const uint16_t* words : {kMaskedWords, kUnmaskedWords}) {
        std::size_t count = words == kMaskedWords ? std::size(kMaskedWords) : std::size(kUnmaskedWords);
        for (std::size_t w = 0; w < count; ++w) {
            for (Extended base : bases) {
                for (int32_t n : exponents) {
                    Outcome expected = Under(words[w], [&] { return PlainIntPower(base, n); });
                    Outcome actual = Under(words[w], [&] { return rodived::IntPower(base, n); });
                    ExpectSameOutcome(expected, actual, words[w],
                                      "base " + std::to_string(static_cast<double>(base)) + " n " + std::to_string(n));
                }
            }
        }
    }
}

}  // namespace
