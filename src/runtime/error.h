// Run-time errors: a failure the run-time support detects (a memory request that cannot be met, a
// list too long, a failed assertion), reported by its run-time error index.
//
// The run-time knows nothing of the module's exception class. It owns two hooks through which a
// higher unit (err, at start-up) takes over the report; while they are empty it shows
// "Runtime error N at ADDRESS" and halts.
#pragma once

#include <cstdint>

namespace runtime {

// The run-time error indexes the module's own run-time support reports.
namespace error {
constexpr uint8_t kOutOfMemory = 1;
constexpr uint8_t kInvalidPointer = 2;
constexpr uint8_t kRangeCheck = 4;
constexpr uint8_t kAssertionFailed = 21;
}  // namespace error

struct Hooks {
    // Turns the error into a module exception raised from `error_address`; does not return.
    void (*run_time_error)(uint8_t index, const void* error_address);
    // Turns a failed assertion into a module exception raised from `caller`; does not return.
    void (*assertion)(const char* message, const char* file, int32_t line, const void* caller);
};
extern Hooks hooks;

// Reports a run-time error: through hooks.run_time_error while it is installed; without it,
// "Runtime error N at ADDRESS" is shown and the module halts with the index as exit code.
[[noreturn]] void RunError(uint8_t index, const void* error_address);

// Reports a failed assertion: through hooks.assertion, else as run-time error 21.
[[noreturn]] void Assert(const char* message, const char* file, int32_t line, const void* caller);

}  // namespace runtime
