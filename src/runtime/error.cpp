#include "runtime/error.h"

#include "platform/platform.h"

namespace runtime {

Hooks hooks = {};

void RunError(uint8_t index, const void* error_address) {
    // The hook raises and does not come back; should one ever return, the error still ends here.
    if (hooks.run_time_error != nullptr) hooks.run_time_error(index, error_address);
    const uintptr_t arguments[] = {index, reinterpret_cast<uintptr_t>(error_address)};
    char text[platform::kFormatBufferSize];
    platform::FormatText(text, "Runtime error %d at %p", arguments, 2);
    platform::ShowMessage(text);
    platform::Halt(index);
}

void Assert(const char* message, const char* file, int32_t line, const void* caller) {
    if (hooks.assertion != nullptr) hooks.assertion(message, file, line, caller);
    RunError(error::kAssertionFailed, caller);
}

}  // namespace runtime
