// Load and unload of the shared library. A shared object cannot make dlopen fail from its
// constructor: a failing start-up has halted the process before it returns.
#include "module/module.h"

namespace {

__attribute__((constructor)) void Load() { module::ProcessAttach(); }

__attribute__((destructor)) void Unload() { module::ProcessDetach(); }

}  // namespace
