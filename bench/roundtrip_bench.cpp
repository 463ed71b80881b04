// Elementary round trips (SetFile, the export, GetFile) beside the obvious C path (strtod, the libm
// function on long double, snprintf "%.15Lg"), and the stages of a round trip one by one: the copy
// into FileText, the cut, the parse, the kernel, the format and the write-back.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "PluginAPI/PluginAPI.h"
#include "numtext/format.h"
#include "numtext/parse.h"
#include "pfunc/catalogue.h"
#include "pfunc/elementary_trig.h"
#include "pfunc/fields.h"
#include "rodived/explog.h"
#include "rodived/trig.h"

// Declares every export the catalogue names as an extern "C" function with no arguments or result,
// so that the Case table below can take the addresses of getsinus, getHypot, getPower and getEAbs;
// the catalogue's other arguments are dropped.
#define FUNCPLUG_ROUNDTRIP_DECLARE(name, ...) extern "C" void name();
FUNCPLUG_CATALOGUE(FUNCPLUG_ROUNDTRIP_DECLARE)

namespace {

using x87::Extended;

// The arguments and what a C programmer would compute from them.
struct Case {
    // The export timed by the round trip; it reads its arguments from FileText and writes its
    // result back there.
    void (*function)();
    const char* text;
    Extended (*kernel)(Extended, Extended);  // the export's computation on the parsed arguments
    // The C comparison; single-field cases ignore the second argument, which BM_CPath passes as 0.
    long double (*c_function)(long double, long double);
};

// The C path converts degrees with pi/180 in long double before calling sinl.
const Case kSinus = {getsinus, "30", [](Extended x, Extended) { return pfunc::compute::AfterDegToRad<pfunc::compute::Sine>(x); },
                     [](long double x, long double) { return sinl(x * (3.14159265358979323846264338327950288L / 180)); }};
const Case kHypot = {getHypot, "3.5|4.25", rodived::Hypot, [](long double x, long double y) { return hypotl(x, y); }};
const Case kPower = {getPower, "2|10", rodived::Power, [](long double x, long double y) { return powl(x, y); }};
// EAbs is given x already stored to double.
const Case kEAbs = {getEAbs, "-2.5", [](Extended x, Extended) -> Extended { return rodived::EAbs(x87::StoreDouble(x)); },
                    [](long double x, long double) { return fabsl(x); }};

// Times one whole unit of work; GetFile's pointer is only kept from being optimized away, not
// copied.
void BM_RoundTrip(benchmark::State& state, const Case& c) {
    for (auto _ : state) {
        SetFile(c.text);
        c.function();
        benchmark::DoNotOptimize(GetFile());
    }
}

void BM_CPath(benchmark::State& state, const Case& c) {
    // The text is copied into a local buffer that DoNotOptimize touches on each pass, so strtod
    // cannot be folded over a constant string; all four case texts fit in 32 bytes.
    char input[32];
    std::strcpy(input, c.text);
    char output[64];
    for (auto _ : state) {
        benchmark::DoNotOptimize(input);
        char* end;
        long double a = std::strtod(input, &end);
        // For "3.5|4.25" end stops at '|' and b parses 4.25; for "30" end is at the terminator and
        // b stays 0.
        long double b = *end == '|' ? std::strtod(end + 1, nullptr) : 0;
        std::snprintf(output, sizeof output, "%.15Lg", c.c_function(a, b));
        benchmark::DoNotOptimize(output);
    }
}

// ---- the stages -----------------------------------------------------------------------------

void BM_StageSetFile(benchmark::State& state, const Case& c) {
    // Copies the text in and reads it back with no export between them.
    for (auto _ : state) {
        SetFile(c.text);
        benchmark::DoNotOptimize(GetFile());
    }
}

// Each TakeField call shortens rest, so the loop cuts every field of the text; "3.5|4.25" takes
// two calls.
void BM_StageCut(benchmark::State& state, const Case& c) {
    for (auto _ : state) {
        std::string_view rest = c.text;
        benchmark::DoNotOptimize(rest);
        while (!rest.empty()) benchmark::DoNotOptimize(pfunc::TakeField(rest, pfunc::kFieldSeparator));
    }
}

void BM_StageParse(benchmark::State& state, const Case& c) {
    std::string_view rest = c.text;
    // The fields are cut once, outside the timed loop, so only TextToFloat is measured.
    std::string_view fields[2] = {pfunc::TakeField(rest, pfunc::kFieldSeparator), pfunc::TakeField(rest, pfunc::kFieldSeparator)};
    for (auto _ : state) {
        benchmark::DoNotOptimize(fields);
        benchmark::DoNotOptimize(numtext::TextToFloat(fields[0]));
        // Single-field texts leave the second field empty, and its parse is skipped.
        if (!fields[1].empty()) benchmark::DoNotOptimize(numtext::TextToFloat(fields[1]));
    }
}

void BM_StageKernel(benchmark::State& state, const Case& c) {
    std::string_view rest = c.text;
    Extended a = numtext::TextToFloat(pfunc::TakeField(rest, pfunc::kFieldSeparator));
    // For a single-field text, b comes from whatever the first cut left; one-argument kernels
    // ignore it.
    Extended b = numtext::TextToFloat(pfunc::TakeField(rest, pfunc::kFieldSeparator));
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        // StoreDouble is inside the timing, so the kernel is measured together with its rounding
        // to double.
        benchmark::DoNotOptimize(x87::StoreDouble(c.kernel(a, b)));
    }
}

void BM_StageFormat(benchmark::State& state, const Case& c) {
    std::string_view rest = c.text;
    Extended a = numtext::TextToFloat(pfunc::TakeField(rest, pfunc::kFieldSeparator));
    Extended b = numtext::TextToFloat(pfunc::TakeField(rest, pfunc::kFieldSeparator));
    double result = x87::StoreDouble(c.kernel(a, b));
    char text[numtext::kFloatTextCapacity];
    for (auto _ : state) {
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(numtext::FloatToText(result, text));
    }
}

void BM_StageWriteBack(benchmark::State& state, const Case& c) {
    std::string_view rest = c.text;
    Extended a = numtext::TextToFloat(pfunc::TakeField(rest, pfunc::kFieldSeparator));
    Extended b = numtext::TextToFloat(pfunc::TakeField(rest, pfunc::kFieldSeparator));
    char text[numtext::kFloatTextCapacity];
    // Formatting happens outside the loop, so only the write-back is timed.
    std::size_t length = numtext::FloatToText(x87::StoreDouble(c.kernel(a, b)), text);
    for (auto _ : state) {
        // Restoring the argument text on each pass means Assign always writes over the arguments,
        // not over its own previous result; SetFile's cost is included.
        SetFile(c.text);  // what the export writes over
        benchmark::DoNotOptimize(PluginAPI::FileText.Assign(text, length, false));
    }
}

// Registers all eight benchmarks under the case's name, so the round trip, the C path and each
// stage line up for comparison.
#define FUNCPLUG_ROUNDTRIP_CASE(name, c)                 \
    BENCHMARK_CAPTURE(BM_RoundTrip, name, c);            \
    BENCHMARK_CAPTURE(BM_CPath, name, c);                \
    BENCHMARK_CAPTURE(BM_StageSetFile, name, c);         \
    BENCHMARK_CAPTURE(BM_StageCut, name, c);             \
    BENCHMARK_CAPTURE(BM_StageParse, name, c);           \
    BENCHMARK_CAPTURE(BM_StageKernel, name, c);          \
    BENCHMARK_CAPTURE(BM_StageFormat, name, c);          \
    BENCHMARK_CAPTURE(BM_StageWriteBack, name, c);

// Sine of degrees, two-field hypotenuse and power, then magnitude.
FUNCPLUG_ROUNDTRIP_CASE(getsinus, kSinus)
FUNCPLUG_ROUNDTRIP_CASE(getHypot, kHypot)
FUNCPLUG_ROUNDTRIP_CASE(getPower, kPower)
FUNCPLUG_ROUNDTRIP_CASE(getEAbs, kEAbs)

}  // namespace
