// POSIX implementation of the platform interface.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "funcplug.h"
#include "platform/platform.h"

namespace platform {

namespace {
// Appends to a bounded buffer, keeping room for the terminating NUL.
struct BoundedWriter {
    // The caller's buffer needs at least kFormatLimit bytes, because the NUL can land at index
    // kFormatLimit - 1.
    char* out;
    std::size_t length = 0;
    void Put(char c) {
        // Once kFormatLimit - 1 bytes are stored, later characters are dropped silently, which
        // leaves room for the NUL.
        if (length + 1 < kFormatLimit) out[length++] = c;
    }
    void Put(const char* s) {
        while (*s != '\0') Put(*s++);
    }
    // Digits are produced least significant first, then emitted in reverse, and min_digits pads
    // with leading zeros: value 0x1A in base 16, upper case, with min_digits 8 gives 0000001A.
    void Unsigned(uintptr_t value, unsigned base, bool upper, int min_digits) {
        char digits[2 * sizeof(uintptr_t) * 4];
        int n = 0;
        const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
        do {
            digits[n++] = alphabet[value % base];
            value /= base;
        } while (value != 0 || n < min_digits);
        while (n > 0) Put(digits[--n]);
    }
};
}  // namespace

std::size_t FormatText(char* buffer, const char* format, const uintptr_t* arguments, int count) {
    BoundedWriter w{buffer};
    int next = 0;
    // When there are more conversions than count, each extra one reads 0, so %s prints nothing and
    // %d prints 0.
    auto argument = [&]() -> uintptr_t { return next < count ? arguments[next++] : 0; };
    for (const char* f = format; *f != '\0'; ++f) {
        // A lone % at the end of the format is written as itself.
        if (*f != '%' || f[1] == '\0') {
            w.Put(*f);
            continue;
        }
        switch (*++f) {
            case 's': {
                const char* text = reinterpret_cast<const char*>(argument());
                w.Put(text != nullptr ? text : "");
                break;
            }
            case 'd': {
                // Only the low 32 bits count, and negating in unsigned arithmetic gives
                // -2147483648 its magnitude 2147483648 without overflow.
                int32_t value = static_cast<int32_t>(argument());
                uint32_t magnitude = static_cast<uint32_t>(value);
                if (value < 0) {
                    w.Put('-');
                    magnitude = 0u - magnitude;
                }
                w.Unsigned(magnitude, 10, false, 1);
                break;
            }
            // As with %d, only the low 32 bits are printed.
            case 'x': w.Unsigned(static_cast<uint32_t>(argument()), 16, false, 1); break;
            case 'p': w.Unsigned(argument(), 16, true, 2 * static_cast<int>(sizeof(void*))); break;
            // Any other character after % is written literally, so %% prints a single %.
            default: w.Put(*f); break;
        }
    }
    buffer[w.length] = '\0';
    return w.length;
}

void RaiseException(uint32_t code, uint32_t flags, uint32_t count, const uintptr_t* parameters,
                    const void* address) {
    funcplug_raise raise{code, flags, address, count, {}};
    // The record holds at most 15 parameters, and any beyond that are dropped.
    for (uint32_t i = 0; i < count && i < 15; ++i) raise.parameters[i] = parameters[i];
    throw raise;
}

// No structured exceptions: the handler catches the module exceptions, which are C++ exceptions
// here; a fault is a signal and ends the process. Halt ends the process too.
Ending RunUnderTopLevelHandler(void (*step)(void* context), void* context, bool catch_exceptions,
                               OsExceptionRecord* caught) {
    // Without catch_exceptions the step runs bare, and anything it throws passes through this
    // function to the caller.
    if (!catch_exceptions) {
        step(context);
        return Ending::kCompleted;
    }
    try {
        step(context);
    } catch (const funcplug_raise& raise) {
        *caught = {raise.code, raise.flags, nullptr, raise.address, raise.parameter_count, {}};
        for (uint32_t i = 0; i < raise.parameter_count && i < 15; ++i) caught->ExceptionInformation[i] = raise.parameters[i];
        return Ending::kException;
    }
    return Ending::kCompleted;
}

bool ModuleOfAddress(const void* address, char* name, std::size_t name_size, const void** base) {
    Dl_info info;
    if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr) return false;
    std::snprintf(name, name_size, "%s", info.dli_fname);
    *base = info.dli_fbase;
    return true;
}

bool OwnModuleName(char* name, std::size_t name_size) {
    const void* base;
    // The address of this function lies in the module's own code, so it identifies the module's
    // file.
    return ModuleOfAddress(reinterpret_cast<const void*>(&OwnModuleName), name, name_size, &base);
}

bool FpuMaskOverride(uint32_t*) { return false; }

void ShowMessage(const char* text) { std::fprintf(stderr, "%s\n", text); }

// _exit ends the process at once, without running exit handlers or flushing stdio buffers.
void Halt(int exit_code) { _exit(exit_code); }

}  // namespace platform
