// DllMain. The C run-time's start-up (static constructors of the C++ library) runs before it and
// leaves the x87 unit alone, so the control word recorded at process attach is still the loading
// thread's own.
#include <windows.h>

#include "module/module.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    switch (reason) {
        case DLL_PROCESS_ATTACH: return module::ProcessAttach() ? TRUE : FALSE;
        case DLL_PROCESS_DETACH: return module::ProcessDetach() ? TRUE : FALSE;
        default: module::ThreadAttachOrDetach(); return TRUE;
    }
}
