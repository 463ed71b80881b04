// Hostile texts beside ordinary ones, under a word that masks every condition: a value that
// overflows to infinity in its leading digits, and exponents whose powers of ten overflow.
#include <benchmark/benchmark.h>

#include <string>

#include "PluginAPI/PluginAPI.h"
#include "numtext/parse.h"
#include "pfunc/frame.h"
#include "rodived/x87.h"

namespace {

constexpr uint16_t kAllMasked = 0x137F;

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

// 100 MB of digits in one field: infinite after its 309th digit.
void BM_HundredMegabytesOfDigits(benchmark::State& state) {
    std::string text(100 << 20, '0');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('1' + i % 9);
    UnderWord word(kAllMasked);
    for (auto _ : state) benchmark::DoNotOptimize(numtext::TextToFloat(text));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_HundredMegabytesOfDigits)->Unit(benchmark::kMillisecond);

std::string Fields(const char* field, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) (text += field) += '|';
    return text;
}

// 10^6 list fields parsed (TextToDar): each power of ten overflows, beside powers that do not.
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

}  // namespace
