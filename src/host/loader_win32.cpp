// The host's loader on Windows: LoadLibrary/GetProcAddress, and structured exceptions caught as a
// host written in C would with __try/__except. MinGW g++ has no __try, so a vectored handler,
// armed only around the guarded call, records the exception and jumps back into GuardedCall.
#include <windows.h>

#include <string>

#include "fpu.h"
#include "funcplug.h"
#include "loader.h"
#include "status.h"

namespace host {

namespace {
// The loaded DLL, null while none is; FindExport returns null then.
HMODULE plugin = nullptr;
std::string plugin_path;

// Five words, the buffer __builtin_setjmp needs; RunGuarded fills it and OnException jumps through
// it.
void* jump_buffer[5];
// Set only while the guarded function runs and only for the thread in guarded_thread, so
// exceptions anywhere else go on to other handlers.
volatile bool armed = false;
DWORD guarded_thread = 0;
// What OnException saw, read by GuardedCall after the jump; volatile so the values written before
// the jump are the ones read after it.
volatile DWORD caught_code = 0;
volatile uint16_t caught_control_word = 0;
void* volatile caught_object = nullptr;

// On x64 the FPU state sits in FltSave, on 32-bit in FloatSave with a wider field that is cut to
// 16 bits.
uint16_t ControlWordOf(const CONTEXT* context) {
#if defined(__x86_64__)
    return context->FltSave.ControlWord;
#else
    return static_cast<uint16_t>(context->FloatSave.ControlWord);
#endif
}

// A vectored handler sees exceptions before frame-based ones; this one takes only module
// exceptions carrying the object parameter and error-severity codes, and resumes in RunGuarded
// instead of returning.
LONG CALLBACK OnException(EXCEPTION_POINTERS* info) {
    if (!armed || GetCurrentThreadId() != guarded_thread) return EXCEPTION_CONTINUE_SEARCH;
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    DWORD code = record->ExceptionCode;
    if (code == FUNCPLUG_MODULE_EXCEPTION && record->NumberParameters > FUNCPLUG_EXCEPTION_OBJECT_PARAMETER) {
        caught_object = reinterpret_cast<void*>(record->ExceptionInformation[FUNCPLUG_EXCEPTION_OBJECT_PARAMETER]);
    } else if (code >= 0xC0000000u) {
        caught_object = nullptr;
        caught_control_word = ControlWordOf(info->ContextRecord);
    } else {
        return EXCEPTION_CONTINUE_SEARCH;  // informational: debug output and the like
    }
    caught_code = code;
    // Disarmed before the jump, so a later exception on this thread outside a guarded call is
    // passed on.
    armed = false;
    __builtin_longjmp(jump_buffer, 1);
}

std::string BesideExecutable(const char* file) {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof(path));
    // A count equal to the buffer size means a truncated path; the bare name is then returned and
    // LoadLibrary searches for it.
    if (n == 0 || n == sizeof(path)) return file;
    std::string dir(path, n);
    // Both separators count; cutting after the last one keeps the directory with its separator.
    dir.erase(dir.find_last_of("\\/") + 1);
    return dir + file;
}

// Out of line so that the frame __builtin_setjmp records is its own and still live when the
// handler jumps back; true when the function returned, false after the jump.
__attribute__((noinline)) bool RunGuarded(void (*function)()) {
    // Installed once, on first use: a caller may guard a function it links without loading it.
    static PVOID handler = AddVectoredExceptionHandler(1, OnException);
    (void)handler;
    // The handler's jump lands here a second time, with nonzero.
    if (__builtin_setjmp(jump_buffer) != 0) return false;
    // The thread is recorded before arming, so the handler never compares against a stale thread
    // while armed.
    guarded_thread = GetCurrentThreadId();
    armed = true;
    function();
    armed = false;
    return true;
}
}  // namespace

bool LoadPlugin(const std::string& path, std::string& error) {
    // The default name follows the pointer size: a 64-bit host loads funcplug64.dll, a 32-bit one
    // funcplug.dll.
    plugin_path = path.empty() ? BesideExecutable(sizeof(void*) == 8 ? "funcplug64.dll" : "funcplug.dll") : path;
    plugin = LoadLibraryA(plugin_path.c_str());
    if (plugin == nullptr) {
        error = "cannot load " + plugin_path + " (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    return true;
}

void UnloadPlugin() {
    if (plugin != nullptr) FreeLibrary(plugin);
    plugin = nullptr;
}

bool ReloadPlugin(std::string& error) {
    // LoadPlugin gets the resolved path of the last load, so the default is not searched for
    // again.
    UnloadPlugin();
    return LoadPlugin(plugin_path, error);
}

void* FindExport(const char* name) {
    return plugin == nullptr ? nullptr : reinterpret_cast<void*>(GetProcAddress(plugin, name));
}

CallResult GuardedCall(void (*function)(), uint16_t control_word) {
    CallResult result;
    fpu::ClearFlags();
    fpu::LoadControlWord(control_word);
    if (RunGuarded(function)) {
        NoteUnitAfterCall(result);
        return result;
    }
    // Otherwise the code is a fault; the handler sets caught_object only for module exceptions.
    if (caught_code == FUNCPLUG_MODULE_EXCEPTION) {
        NoteUnitAfterCall(result);
        result.outcome = Outcome::kModuleException;
        auto* object = static_cast<funcplug_exception*>(caught_object);
        result.kind = object->Kind;
        result.message = object->Message != nullptr ? object->Message : "";
        FUNCPLUG_END_EXCEPTION(object);
        return result;
    }
    result.outcome = Outcome::kFault;
    result.fault_code = caught_code;
    result.control_word = caught_control_word;
    // A fault can leave the x87 stack and flags in any state, so the unit is reset without looking
    // at the tag word.
    fpu::Reset();
    return result;
}

}  // namespace host
