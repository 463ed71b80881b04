// The accuracy probe, loaded by scripts/accuracy with ctypes.
//
// accuracy_call runs one export twice under the same control word: once in the real plug-in
// (dlopen'ed by path, called by name and guarded like the command-line host), for the text a host
// receives; once from the module's objects linked into this library, through the same argument
// form and computation of the catalogue row, stopping where the row would format its result, for
// the 64-bit value behind that text. Formatting the captured value must give the plug-in's text
// back; the caller is told whether it does, so a probe that drifted from the plug-in is seen.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "PluginAPI/PluginAPI.h"
#include "funcplug.h"
#include "host/loader.h"
#include "numtext/format.h"
#include "numtext/parse.h"
#include "pfunc/catalogue.h"
#include "pfunc/computations.h"
#include "pfunc/forms.h"
#include "x87/x87.h"

#define PROBE_API extern "C" __attribute__((visibility("default")))

namespace {

using x87::Extended;

// What the last captured computation produced, as the write-back would have rounded it.
double captured[2];
int captured_count = 0;
bool captured_integer = false;

template <typename Result>
struct Capture;

template <>
struct Capture<pfunc::forms::FloatResult> {
    template <typename V>
    static void Store(V value) {
        captured[0] = x87::StoreDouble(static_cast<Extended>(value));
        captured_count = 1;
    }
};

template <>
struct Capture<pfunc::forms::IntegerResult> {
    static void Store(int32_t value) {
        captured[0] = value;
        captured_count = 1;
        captured_integer = true;
    }
};

template <>
struct Capture<pfunc::forms::PairResult> {
    static void Store(pfunc::Pair value) {
        captured[0] = x87::StoreDouble(value.first);
        captured[1] = x87::StoreDouble(value.second);
        captured_count = 2;
    }
};

template <typename Arguments, typename Result, auto Computation>
void Computed() {
    captured_count = 0;
    captured_integer = false;
    if constexpr (!std::is_same_v<Arguments, pfunc::forms::Stub>)
        Capture<Result>::Store(Arguments::template Call<Computation>());
}

struct Row {
    const char* name;
    void (*computed)();
};

#define PROBE_ROW(name, arguments, result, computation, fields, description) \
    {#name, &Computed<pfunc::forms::arguments, pfunc::forms::result, &computation>},
const Row kRows[] = {FUNCPLUG_CATALOGUE(PROBE_ROW)};

const Row* FindRow(const char* name) {
    for (const Row& row : kRows)
        if (std::strcmp(row.name, name) == 0) return &row;
    return nullptr;
}

funcplug_set_text plugin_set_file = nullptr;
funcplug_get_text plugin_get_file = nullptr;

void CopyOut(const std::string& text, char* out, std::size_t capacity) {
    if (capacity == 0) return;
    std::size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

std::string Describe(const host::CallResult& result) {
    char buffer[64];
    switch (result.outcome) {
        case host::Outcome::kReturned: return "";
        case host::Outcome::kModuleException:
            std::snprintf(buffer, sizeof buffer, "exception kind %u: ", unsigned{result.kind});
            return buffer + result.message;
        case host::Outcome::kFault:
            std::snprintf(buffer, sizeof buffer, "fault 0x%08X", unsigned{result.fault_code});
            return buffer;
    }
    return "";
}

// Runs `f` under `control_word` and puts the caller's word back.
host::CallResult Guarded(void (*f)(), uint16_t control_word) {
    uint16_t caller = x87::fnstcw();
    host::CallResult result = host::GuardedCall(f, control_word);
    x87::fnclex();
    x87::fldcw(caller);
    return result;
}

}  // namespace

// Loads the plug-in to measure. 0 on success, else -1 with the reason in `error`.
PROBE_API int accuracy_open(const char* plugin_path, char* error, std::size_t capacity) {
    std::string why;
    if (!host::LoadPlugin(plugin_path, why)) {
        CopyOut(why, error, capacity);
        return -1;
    }
    plugin_set_file = reinterpret_cast<funcplug_set_text>(host::FindExport("SetFile"));
    plugin_get_file = reinterpret_cast<funcplug_get_text>(host::FindExport("GetFile"));
    if (plugin_set_file == nullptr || plugin_get_file == nullptr) {
        CopyOut("SetFile or GetFile missing", error, capacity);
        return -1;
    }
    return 0;
}

// The catalogue, row by row, as the public header lists it: field 0 name, 1 argument form,
// 2 result form, 3 argument fields, 4 description.
struct CatalogueRow {
    const char *name, *fields, *arguments, *result, *description;
};
#define PROBE_CATALOGUE_ROW(name, fields, arguments, result, description) \
    {#name, fields, arguments, result, description},
const CatalogueRow kCatalogueRows[] = {FUNCPLUG_FUNCTION_LIST(PROBE_CATALOGUE_ROW)};
constexpr std::size_t kCatalogueRowCount = sizeof(kCatalogueRows) / sizeof(kCatalogueRows[0]);

PROBE_API std::size_t accuracy_catalogue_size() { return kCatalogueRowCount; }
PROBE_API const char* accuracy_catalogue_field(std::size_t row, int field) {
    if (row >= kCatalogueRowCount) return nullptr;
    const CatalogueRow& entry = kCatalogueRows[row];
    switch (field) {
        case 0: return entry.name;
        case 1: return entry.arguments;
        case 2: return entry.result;
        case 3: return entry.fields;
        case 4: return entry.description;
        default: return nullptr;
    }
}

// The module's own parser and formatter, under `control_word`.
PROBE_API double accuracy_parse_float(const char* text, uint16_t control_word) {
    uint16_t caller = x87::fnstcw();
    x87::fnclex();
    x87::fldcw(control_word);
    double value = numtext::TextToFloat(text);
    x87::fnclex();
    x87::fldcw(caller);
    return value;
}

PROBE_API int32_t accuracy_parse_int(const char* text) { return numtext::TextToInt(text); }

PROBE_API std::size_t accuracy_format_float(double value, uint16_t control_word, char* out, std::size_t capacity) {
    char text[numtext::kFloatTextCapacity];
    uint16_t caller = x87::fnstcw();
    x87::fnclex();
    x87::fldcw(control_word);
    std::size_t length = numtext::FloatToText(value, text);
    x87::fnclex();
    x87::fldcw(caller);
    CopyOut(std::string(text, length), out, capacity);
    return length;
}

// Outcomes of accuracy_call.
enum : int { kReturned = 0, kModuleException = 1, kFault = 2, kUnknownExport = 3, kOutcomesDiffer = 4 };

// Calls `name` with `argument` under `control_word`. Writes the plug-in's result text (FileText
// after the call, failed or not), the captured 64-bit values (`*count` of them: 0 for a stub, 2
// for a pair) and whether formatting them reproduces the plug-in's text; `message` describes a
// failure.
PROBE_API int accuracy_call(const char* name, const char* argument, uint16_t control_word, char* text,
                            std::size_t text_capacity, double* values, int* count, int* text_matches,
                            char* message, std::size_t message_capacity) {
    *count = 0;
    *text_matches = 0;
    CopyOut("", text, text_capacity);
    CopyOut("", message, message_capacity);
    const Row* row = FindRow(name);
    auto plugin_export = reinterpret_cast<funcplug_function>(host::FindExport(name));
    if (row == nullptr || plugin_export == nullptr || plugin_set_file == nullptr) {
        CopyOut("no such export", message, message_capacity);
        return kUnknownExport;
    }

    plugin_set_file(argument);
    host::CallResult real = Guarded(plugin_export, control_word);
    std::string real_text = plugin_get_file();
    CopyOut(real_text, text, text_capacity);

    if (!PluginAPI::FileText.Assign(argument, std::strlen(argument))) {
        CopyOut("out of memory", message, message_capacity);
        return kOutcomesDiffer;
    }
    host::CallResult mine = Guarded(row->computed, control_word);

    if (real.outcome != mine.outcome) {
        CopyOut("plug-in: " + Describe(real) + "; probe: " + Describe(mine), message, message_capacity);
        return kOutcomesDiffer;
    }
    if (real.outcome != host::Outcome::kReturned) {
        CopyOut(Describe(real), message, message_capacity);
        return real.outcome == host::Outcome::kFault ? kFault : kModuleException;
    }

    std::string formatted;
    for (int i = 0; i < captured_count; ++i) {
        char digits[numtext::kFloatTextCapacity];
        std::size_t length;
        if (captured_integer) {
            length = numtext::IntToText(static_cast<int32_t>(captured[i]), digits);
        } else {
            accuracy_format_float(captured[i], control_word, digits, sizeof digits);
            length = std::strlen(digits);
        }
        if (i > 0) formatted += '|';
        formatted.append(digits, length);
        values[i] = captured[i];
    }
    *count = captured_count;
    *text_matches = captured_count == 0 || formatted == real_text;
    return kReturned;
}
