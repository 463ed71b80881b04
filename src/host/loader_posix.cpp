// The host's loader on POSIX: dlopen/dlsym, and SIGFPE/SIGSEGV turned into Windows status codes
// so that the host speaks the same protocol as on Windows.
#include <dlfcn.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <climits>
#include <csetjmp>
#include <cstring>

#include "fpu.h"
#include "funcplug.h"
#include "loader.h"
#include "status.h"

namespace host {

namespace {
// The handle of the loaded library, null while none is loaded; FindExport answers null then.
void* plugin = nullptr;
// The path of the last load, with an empty option already resolved to the file beside the
// executable, so that ReloadPlugin opens the same file again.
std::string plugin_path;

// Saved without the signal mask, which would cost a system call on every call: only the fault
// road puts back the mask recorded when the handlers were installed.
sigjmp_buf fault_return;
// Filled once by InstallFaultHandlers with the mask in force at that moment.
sigset_t mask_outside_faults;
// Written by OnFault just before its jump and read by GuardedCall after sigsetjmp returns nonzero;
// volatile sig_atomic_t keeps the values seen across the jump.
volatile sig_atomic_t fault_code = 0;
volatile sig_atomic_t fault_control_word = 0;

// Runs on the faulting thread, turns the signal and the saved x87 state into a Windows status
// code, and leaves by jumping back into GuardedCall, so the faulting instruction is never resumed.
// Without more detail a signal counts as an access violation.
void OnFault(int signal_number, siginfo_t* info, void* context) {
    auto* uc = static_cast<ucontext_t*>(context);
    uint32_t code = FUNCPLUG_STATUS_ACCESS_VIOLATION;
    uint16_t control_word = 0;
#if defined(__x86_64__)
    // The saved FPU area can be absent; the control word then stays 0, which CallExport takes as
    // unknown rather than as a changed word.
    if (uc->uc_mcontext.fpregs != nullptr) {
        control_word = uc->uc_mcontext.fpregs->cwd;
        if (signal_number == SIGFPE) {
            // Integer division has its own code; otherwise the unmasked flags pick it, e.g. status
            // word 0x0004 under control word 0x1372 leaves zero divide unmasked and gives the
            // float divide-by-zero code.
            code = info->si_code == FPE_INTDIV ? FUNCPLUG_STATUS_INTEGER_DIVIDE_BY_ZERO
                                               : X87StatusCode(uc->uc_mcontext.fpregs->swd, control_word);
        }
    }
#else
    (void)uc;
    // With no x86-64 state to read, every SIGFPE is reported as an invalid operation.
    if (signal_number == SIGFPE) code = FUNCPLUG_STATUS_FLOAT_INVALID_OPERATION;
#endif
    fault_code = static_cast<sig_atomic_t>(code);
    fault_control_word = control_word;
    siglongjmp(fault_return, 1);
}

void InstallFaultHandlers() {
    static bool installed = false;
    if (installed) return;
    struct sigaction action {};
    action.sa_sigaction = OnFault;
    // SA_NODEFER keeps the signal out of the mask while the handler runs, so leaving by a jump
    // does not leave it blocked.
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    sigaction(SIGFPE, &action, nullptr);
    sigaction(SIGSEGV, &action, nullptr);
    sigaction(SIGBUS, &action, nullptr);
    sigprocmask(SIG_SETMASK, nullptr, &mask_outside_faults);
    installed = true;
}

std::string BesideExecutable(const char* file) {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    // If the link cannot be read, the bare file name is returned and dlopen searches for it the
    // usual way.
    if (n <= 0) return file;
    path[n] = '\0';
    std::string dir(path);
    // Cutting after the last slash keeps the directory with its slash, e.g. /opt/x/funcplug
    // becomes /opt/x/.
    dir.erase(dir.find_last_of('/') + 1);
    return dir + file;
}
}  // namespace

bool LoadPlugin(const std::string& path, std::string& error) {
    plugin_path = path.empty() ? BesideExecutable("libfuncplug.so") : path;
    // RTLD_NOW resolves every symbol at load, so a missing dependency fails here and not at a
    // first call; RTLD_LOCAL keeps the plug-in's symbols private.
    plugin = dlopen(plugin_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (plugin == nullptr) {
        const char* why = dlerror();
        error = why != nullptr ? why : "cannot load " + plugin_path;
        return false;
    }
    return true;
}

void UnloadPlugin() {
    if (plugin != nullptr) dlclose(plugin);
    plugin = nullptr;
}

bool ReloadPlugin(std::string& error) {
    UnloadPlugin();
    // Export addresses from the closed library are no longer valid, so the caller has to bind
    // again after this.
    return LoadPlugin(plugin_path, error);
}

void* FindExport(const char* name) { return plugin == nullptr ? nullptr : dlsym(plugin, name); }

CallResult GuardedCall(void (*function)(), uint16_t control_word) {
    CallResult result;
    InstallFaultHandlers();
    fpu::ClearFlags();
    fpu::LoadControlWord(control_word);
    // Saves no mask; a fault comes back here a second time with nonzero, after OnFault has filled
    // the shared fields.
    if (sigsetjmp(fault_return, 0) != 0) {
        // The jump out of the handler skipped the usual mask restore, so the recorded mask goes
        // back first.
        sigprocmask(SIG_SETMASK, &mask_outside_faults, nullptr);
        result.outcome = Outcome::kFault;
        result.fault_code = static_cast<uint32_t>(fault_code);
        result.control_word = static_cast<uint16_t>(fault_control_word);
        // Reset whatever the tag word holds, since a fault can leave the x87 state halfway.
        fpu::Reset();
        return result;
    }
    try {
        function();
    } catch (const funcplug_raise& raise) {
        // Noted before the object is read, so nothing the host does afterwards changes the control
        // and tag words reported.
        NoteUnitAfterCall(result);
        result.outcome = Outcome::kModuleException;
        auto* object = reinterpret_cast<funcplug_exception*>(raise.parameters[FUNCPLUG_EXCEPTION_OBJECT_PARAMETER]);
        result.kind = object->Kind;
        result.message = object->Message != nullptr ? object->Message : "";
        FUNCPLUG_END_EXCEPTION(object);
        return result;
    }
    NoteUnitAfterCall(result);
    return result;
}

}  // namespace host
