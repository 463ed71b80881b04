// The test program links the module's objects, whose start-up runs in DllMain, which a program
// never calls: the program starts the module itself, as a load of the DLL would, before any test.
#include "module/module.h"

namespace {

struct ModuleStarted {
    ModuleStarted() { module::ProcessAttach(); }
} module_started;

}  // namespace
