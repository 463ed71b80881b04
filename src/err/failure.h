// Operating-system exceptions and unhandled failures: the code map, the objects made from an
// exception record, the failure text, and err's start-up and shut-down, which install and remove
// its hooks in the run-time (runtime/error.h): from then on a run-time error anywhere in the module
// becomes a module exception.
#pragma once

#include <cstddef>
#include <cstdint>

#include "err/exception.h"
#include "platform/platform.h"

namespace err {

using platform::OsExceptionRecord;

// The run-time error index of an exception code: 22 for every code without a mapping.
uint8_t OsCodeToIndex(uint32_t code);

// A new object for an operating-system exception, its OsRecord pointing at the record.
Exception* OsToException(const OsExceptionRecord* record);
// The access-violation object, given the file name of the module holding the exception address
// (null when the address lies in no module).
Exception* AccessViolationObject(const OsExceptionRecord* record, const char* module_file);

// Kind 25 "MESSAGE (FILE, line LINE)", raised from the caller address.
[[noreturn]] void AssertToException(const char* message, const char* file, int32_t line, const void* caller);

// "Exception CLASS in module PATH at OFFSET.\nMESSAGE" into the buffer; returns its length. A null
// object stands for one the module did not make. Fits a 1024-byte buffer.
std::size_t FailureText(const Exception* object, const void* address, char* buffer, std::size_t size);
void ShowFailure(const Exception* object, const void* address);
[[noreturn]] void ShowAndHalt(Exception* object, const void* address);

// ---- start-up and shut-down --------------------------------------------------------------------

// The run-time's hooks: ErrorToException for run-time errors, AssertToException for assertions.
void InstallHooks();
void RemoveHooks();

}  // namespace err
