// The test program links the module's objects, whose start-up runs in DllMain, which a program
// never calls: the program starts the module itself, as a load of the DLL would, before any test.
#include <cstdio>

#include "module/module.h"

namespace {

// Output unbuffered: a test that ends the process still leaves what it printed before, and a run
// with no output at all is one that never started (tests/windows/run_test_program.sh).
struct ModuleStarted {
    ModuleStarted() {
        std::setvbuf(stdout, nullptr, _IONBF, 0);
        module::ProcessAttach();
    }
} module_started;

}  // namespace
