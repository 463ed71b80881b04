// A module exception caught in a test on Windows: a vectored handler, armed only around the run,
// copies the record and jumps back into the run, as a host written in C would leave its __except.
#include <windows.h>

#include "support/raise.h"

namespace testing_support {

namespace {
void* jump_buffer[5];
volatile bool armed = false;
DWORD armed_thread = 0;
funcplug_raise caught;

LONG CALLBACK OnException(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    if (!armed || GetCurrentThreadId() != armed_thread || record->ExceptionCode != FUNCPLUG_MODULE_EXCEPTION)
        return EXCEPTION_CONTINUE_SEARCH;
    armed = false;
    caught.code = record->ExceptionCode;
    caught.flags = record->ExceptionFlags;
    caught.address = record->ExceptionAddress;
    caught.parameter_count = record->NumberParameters;
    for (DWORD i = 0; i < record->NumberParameters && i < EXCEPTION_MAXIMUM_PARAMETERS; ++i)
        caught.parameters[i] = record->ExceptionInformation[i];
    __builtin_longjmp(jump_buffer, 1);
}
}  // namespace

__attribute__((noinline)) bool RunCatchingModuleRaise(void (*thunk)(void*), void* context,
                                                      funcplug_raise* record) {
    static PVOID handler = AddVectoredExceptionHandler(1, OnException);
    (void)handler;
    if (__builtin_setjmp(jump_buffer) != 0) {
        *record = caught;
        return true;
    }
    armed_thread = GetCurrentThreadId();
    armed = true;
    thunk(context);
    armed = false;
    return false;
}

}  // namespace testing_support
