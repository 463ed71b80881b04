// The narrow interface between funcplug and the operating system. Declared once here; one
// implementation per platform (posix/, win32/).
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// ---- memory -------------------------------------------------------------------------------------
// Every block the module owns comes from here. A null result means the request cannot be met.
void* Allocate(std::size_t size);
void* Reallocate(void* block, std::size_t size);
void Release(void* block);

// ---- formatting ---------------------------------------------------------------------------------
// Applies a format with %s (text), %d (signed decimal), %x (lower-case hexadecimal) and
// %p (eight upper-case hexadecimal digits; sixteen on 64-bit builds) to pointer-sized argument
// values. Writes at most kFormatLimit bytes, the NUL included; returns the length written.
constexpr std::size_t kFormatBufferSize = 2048;
constexpr std::size_t kFormatLimit = 1024;
std::size_t FormatText(char* buffer, const char* format, const uintptr_t* arguments, int count);

// ---- exceptions ---------------------------------------------------------------------------------
// The operating-system exception record, laid out as the Windows EXCEPTION_RECORD.
struct OsExceptionRecord {
    uint32_t ExceptionCode;
    uint32_t ExceptionFlags;
    OsExceptionRecord* ExceptionRecord;
    const void* ExceptionAddress;
    uint32_t NumberParameters;
    uintptr_t ExceptionInformation[15];
};

// Raises an exception record with the given code, flags and parameters, its exception address
// being `address`. Windows: RaiseException. POSIX: the C++ exception funcplug_raise of the public
// header.
[[noreturn]] void RaiseException(uint32_t code, uint32_t flags, uint32_t count, const uintptr_t* parameters,
                                 const void* address);

// ---- top-level handler --------------------------------------------------------------------------
// How a step under the top-level handler ended.
enum class Ending { kCompleted, kException, kHalted };

// Runs step(context) under the module's top-level handler, which exists only while the module's
// units start or stop. With `catch_exceptions`, an exception leaving the step (a module exception,
// or a system exception that the system's unhandled-exception filter does not pass on) is unwound
// to here and copied into *caught: kException. Halt inside the step ends the step here: kHalted
// (Windows: the loader notification then fails; on POSIX Halt ends the process).
Ending RunUnderTopLevelHandler(void (*step)(void* context), void* context, bool catch_exceptions,
                               OsExceptionRecord* caught);

// ---- modules ------------------------------------------------------------------------------------
// The file name and load base of the module holding `address`, if the address lies in committed
// memory of a loaded module.
bool ModuleOfAddress(const void* address, char* name, std::size_t name_size, const void** base);
// The full path of funcplug's own module file.
bool OwnModuleName(char* name, std::size_t name_size);

// ---- floating-point unit ------------------------------------------------------------------------
// The machine's override of the six x87 mask bits at load, if it has one (Windows: the registry
// value "FPUMaskValue", consulted on one keyboard type only; POSIX: never).
bool FpuMaskOverride(uint32_t* mask_value);

// ---- reporting ----------------------------------------------------------------------------------
// Shows a failure text to the user (Windows: a system-modal message box; POSIX: stderr).
void ShowMessage(const char* text);
// Stops the module with the exit code: inside the top-level handler by ending its step, elsewhere
// by ending the process.
[[noreturn]] void Halt(int exit_code);

}  // namespace platform
