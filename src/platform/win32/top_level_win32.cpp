// The top-level handler on Windows, and Halt, which ends a step under it.
//
// The handler exists only while a loader notification runs the module's units. MinGW g++ has no
// __try, so it is a vectored handler armed for the notifying thread plus a jump back into the
// notification: an exception there is unwound to RunUnderTopLevelHandler, and a halt ends the step
// the same way, so that the notification can report failure and a failing start-up fails the load.
#include <windows.h>

#include "funcplug.h"
#include "platform/platform.h"

namespace platform {

namespace {

void* jump_buffer[5];
volatile bool handler_armed = false;
volatile bool in_step = false;
DWORD stepping_thread = 0;
volatile Ending ending = Ending::kCompleted;
OsExceptionRecord caught_record;

LONG CALLBACK TopLevelHandler(EXCEPTION_POINTERS* info) {
    if (!handler_armed || GetCurrentThreadId() != stepping_thread) return EXCEPTION_CONTINUE_SEARCH;
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    // Informational codes (debug output, C++ exceptions on their way to a catch) are not failures.
    if (record->ExceptionCode != FUNCPLUG_MODULE_EXCEPTION && record->ExceptionCode < 0xC0000000u)
        return EXCEPTION_CONTINUE_SEARCH;
    if (!IsDebuggerPresent() && UnhandledExceptionFilter(info) == EXCEPTION_CONTINUE_SEARCH)
        return EXCEPTION_CONTINUE_SEARCH;
    caught_record = *reinterpret_cast<const OsExceptionRecord*>(record);
    caught_record.ExceptionRecord = nullptr;
    handler_armed = false;
    ending = Ending::kException;
    __builtin_longjmp(jump_buffer, 1);
}

// Runs the step with the jump armed; false when it was left by an exception or a halt.
__attribute__((noinline)) bool RunJumpable(void (*step)(void*), void* context, bool armed) {
    ending = Ending::kCompleted;
    if (__builtin_setjmp(jump_buffer) != 0) return false;
    handler_armed = armed;
    step(context);
    handler_armed = false;
    return true;
}

}  // namespace

Ending RunUnderTopLevelHandler(void (*step)(void* context), void* context, bool catch_exceptions,
                               OsExceptionRecord* caught) {
    stepping_thread = GetCurrentThreadId();
    in_step = true;
    PVOID handler = catch_exceptions ? AddVectoredExceptionHandler(1, TopLevelHandler) : nullptr;
    bool completed = RunJumpable(step, context, handler != nullptr);
    if (handler != nullptr) RemoveVectoredExceptionHandler(handler);
    in_step = false;
    if (completed) return Ending::kCompleted;
    if (ending == Ending::kException) *caught = caught_record;
    return ending;
}

void Halt(int exit_code) {
    if (in_step) {
        handler_armed = false;
        ending = Ending::kHalted;
        __builtin_longjmp(jump_buffer, 1);
    }
    ExitProcess(static_cast<UINT>(exit_code));
}

}  // namespace platform
