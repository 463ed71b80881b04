// Hostile texts beside ordinary ones, under a word that masks every condition: a value that
// overflows to infinity in its leading digits, and exponents whose powers of ten overflow.
#include <benchmark/benchmark.h>

#include <string>

#include "PluginAPI/PluginAPI.h"
#include "pfunc/catalogue.h"
#include "numtext/parse.h"
#include "pfunc/frame.h"
#include "x87/x87.h"

#define FUNCPLUG_HOSTILE_BENCH_DECLARE(name, ...) extern "C" void name();
FUNCPLUG_CATALOGUE(FUNCPLUG_HOSTILE_BENCH_DECLARE)

namespace {

constexpr uint16_t kAllMasked = 0x137F;
constexpr uint16_t kAllMaskedRoundingUp = 0x1B7F;

class UnderWord {
public:
    explicit UnderWord(uint16_t word) : saved_(x87::fnstcw()) {
        x87::fnclex();
        x87::fldcw(word);
    }
    ~UnderWord() {
        x87::fnclex();
        x87::fldcw(saved_);
    }

private:
    uint16_t saved_;
};

// 100 MB of digits in one single-field argument: infinite after its 309th digit. The round trip
// (SetFile, getEAbs, GetFile), beside the same text with a point after the first digit, whose
// digits all take the step after the point.
void BM_HundredMegabytesOfDigits(benchmark::State& state, bool point, uint16_t word_in_force) {
    std::string text(100 << 20, '0');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('1' + i % 9);
    if (point) text[1] = '.';
    UnderWord word(word_in_force);
    for (auto _ : state) {
        SetFile(text.c_str());
        getEAbs();
        benchmark::DoNotOptimize(GetFile());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK_CAPTURE(BM_HundredMegabytesOfDigits, before_the_point, false, kAllMasked)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HundredMegabytesOfDigits, after_the_point, true, kAllMasked)->Unit(benchmark::kMillisecond);
// Rounding upward, the weight after the point stops at the smallest subnormal instead of zero.
BENCHMARK_CAPTURE(BM_HundredMegabytesOfDigits, after_the_point_rounding_up, true, kAllMaskedRoundingUp)
    ->Unit(benchmark::kMillisecond);

std::string Fields(const char* field, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) (text += field) += '|';
    return text;
}

// 10^6 list fields parsed (the scratch list of a list export): each power of ten overflows, beside
// powers that do not.
void BM_ListOfFields(benchmark::State& state, const char* field) {
    std::string text = Fields(field, 1000000);
    UnderWord word(kAllMasked);
    PluginAPI::FileText.Release();
    if (!PluginAPI::FileText.Assign(text)) state.SkipWithError("out of memory");
    for (auto _ : state) benchmark::DoNotOptimize(pfunc::frame::WholeDar().Length());
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK_CAPTURE(BM_ListOfFields, overflowing_9e2147483647, "9e2147483647")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListOfFields, ordinary_9e21, "9e21")->Unit(benchmark::kMillisecond);
// Powers in range whose products leave the 64-bit range: the rounding store overflows or underflows.
BENCHMARK_CAPTURE(BM_ListOfFields, overflowing_store_1e400, "1e400")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListOfFields, underflowing_store_1e-400, "1e-400")->Unit(benchmark::kMillisecond);

}  // namespace
