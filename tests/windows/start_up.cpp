// The test program links the module's objects, whose start-up runs in DllMain, which a program
// never calls: the program starts the units itself, as a load of the DLL would, before any test.
#include "err/controlword.h"
#include "err/failure.h"

namespace {

struct UnitsStarted {
    UnitsStarted() {
        err::RecordControlWord();
        err::StartUpFpu();
        err::InstallHooks();
    }
} units_started;

}  // namespace
