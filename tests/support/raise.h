// Catching a module exception in tests, as the platform delivers it: a C++ exception
// funcplug::ModuleRaise on POSIX, a structured exception on Windows (caught by
// tests/windows/catch_raise.cpp).
#pragma once

#include <optional>
#include <type_traits>

#include "funcplug/host_abi.h"

namespace testing_support {

// Whether the record's own exception address is the raise address: everywhere but on 64-bit
// Windows, where it is the address RaiseException records and only parameter [0] is the raise
// address.
#if defined(_WIN64)
constexpr bool kRecordAddressIsRaiseAddress = false;
#else
constexpr bool kRecordAddressIsRaiseAddress = true;
#endif

#if defined(_WIN32)
// Runs thunk(context); true when a module exception left it, its record then in `record`. Other
// exceptions pass.
bool RunCatchingModuleRaise(void (*thunk)(void*), void* context, funcplug::ModuleRaise* record);
#endif

// Runs f; the record of the module exception that left it, if one did.
template <typename F>
std::optional<funcplug::ModuleRaise> CatchModuleRaise(F&& f) {
#if defined(_WIN32)
    funcplug::ModuleRaise record{};
    auto thunk = [](void* context) { (*static_cast<std::remove_reference_t<F>*>(context))(); };
    void* context = const_cast<void*>(static_cast<const void*>(&f));
    if (RunCatchingModuleRaise(thunk, context, &record)) return record;
    return std::nullopt;
#else
    try {
        f();
    } catch (const funcplug::ModuleRaise& raise) {
        return raise;
    }
    return std::nullopt;
#endif
}

}  // namespace testing_support
