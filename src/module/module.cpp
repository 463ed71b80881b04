#include "module/module.h"

#include "PluginAPI/PluginAPI.h"
#include "err/controlword.h"
#include "err/exception.h"
#include "err/failure.h"
#include "funcplug.h"
#include "pfunc/frame.h"
#include "platform/platform.h"

#if defined(FUNCPLUG_TEST_SWITCHES)
// Test builds of the DLL only (tests/windows/test_switches.cpp): a unit start-up that fails when a
// test asks for it.
namespace test_switches {
void UnitStartUp();
}  // namespace test_switches
#endif

namespace module {

namespace {

// Of the units only err has work at start-up.
void StartUnitsInOrder(void*) {
    err::InstallHooks();
#if defined(FUNCPLUG_TEST_SWITCHES)
    test_switches::UnitStartUp();
#endif
}

void StopUnitsInReverse(void*) {
    pfunc::frame::Finalize();
    PluginAPI::Finalize();
    err::RemoveHooks();
}

struct Failure {
    err::Exception* object;
    const void* address;
};

void ShowAndHalt(void* failure) {
    err::ShowAndHalt(static_cast<Failure*>(failure)->object, static_cast<Failure*>(failure)->address);
}

// An exception that reaches the top-level handler is unwound to it, the unit is reset, a system
// exception gets its object, and the failure is shown before the module halts.
bool RunUnderTopLevelHandler(void (*units)(void*)) {
    platform::OsExceptionRecord caught;
    platform::Ending ending = platform::RunUnderTopLevelHandler(units, nullptr, true, &caught);
    if (ending == platform::Ending::kCompleted) return true;
    if (ending == platform::Ending::kException) {
        err::ResetFpu();
        Failure failure;
        if (caught.ExceptionCode == FUNCPLUG_MODULE_EXCEPTION) {
            failure.object = reinterpret_cast<err::Exception*>(caught.ExceptionInformation[FUNCPLUG_EXCEPTION_OBJECT_PARAMETER]);
            failure.address = reinterpret_cast<const void*>(caught.ExceptionInformation[FUNCPLUG_RAISE_ADDRESS_PARAMETER]);
        } else {
            failure.object = err::OsToException(&caught);
            failure.address = caught.ExceptionAddress;
        }
        platform::RunUnderTopLevelHandler(ShowAndHalt, &failure, false, nullptr);
    }
    return false;
}

}  // namespace

bool ProcessAttach() {
    err::RecordControlWord();
    err::StartUpFpu();
    return RunUnderTopLevelHandler(StartUnitsInOrder);
}

bool ProcessDetach() {
    err::RecordControlWord();
    return RunUnderTopLevelHandler(StopUnitsInReverse);
}

void ThreadAttachOrDetach() { err::RecordControlWord(); }

}  // namespace module
