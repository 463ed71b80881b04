// The switches of the test build of the DLL (funcplug_test.dll, funcplug64_test.dll), set through
// the environment of the loading process. The shipped DLLs are built without them.
//
//   FUNCPLUG_TEST_KEYBOARD=TYPE,SUBTYPE     what GetKeyboardType(0) and (1) answer, e.g. 7,0x0D00
//   FUNCPLUG_TEST_FAIL_STARTUP=raise|divide|access
//                                           a unit's start-up fails: a run-time error (out of
//                                           memory), an x87 division by zero under the loading
//                                           thread's control word, or a write to address 0x10
//   FUNCPLUG_TEST_MESSAGES=PATH             shown messages are appended to PATH, not shown
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "err/failure.h"
#include "runtime/error.h"

namespace test_switches {

namespace {
bool Setting(const char* name, char* value, DWORD size) {
    DWORD length = GetEnvironmentVariableA(name, value, size);
    return length > 0 && length < size;
}
}  // namespace

bool GivenKeyboardType(int which, int* type) {
    char value[64];
    if (!Setting("FUNCPLUG_TEST_KEYBOARD", value, sizeof(value))) return false;
    char* subtype = std::strchr(value, ',');
    if (subtype == nullptr) return false;
    *type = static_cast<int>(std::strtol(which == 0 ? value : subtype + 1, nullptr, 0));
    return true;
}

bool CaptureMessage(const char* text) {
    char path[MAX_PATH];
    if (!Setting("FUNCPLUG_TEST_MESSAGES", path, sizeof(path))) return false;
    if (std::FILE* file = std::fopen(path, "ab")) {
        std::fprintf(file, "%s\n", text);
        std::fclose(file);
    }
    return true;
}

__attribute__((noinline)) void UnitStartUp() {
    char mode[16];
    if (!Setting("FUNCPLUG_TEST_FAIL_STARTUP", mode, sizeof(mode))) return;
    if (std::strcmp(mode, "raise") == 0) runtime::RunError(runtime::error::kOutOfMemory, __builtin_return_address(0));
    if (std::strcmp(mode, "divide") == 0) {
        volatile long double zero = 0;
        long double quotient = 1 / zero;
        asm volatile("fwait" : : "t"(quotient));
    }
    if (std::strcmp(mode, "access") == 0) {
        int* volatile target = reinterpret_cast<int*>(0x10);
        *target = 1;
    }
}

}  // namespace test_switches
