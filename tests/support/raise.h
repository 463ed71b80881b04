// Catching what the module raises, in unit tests linked with its objects, as the platform delivers
// it: the C++ exception funcplug_raise on POSIX, a structured exception on Windows (caught by
// tests/windows/catch_raise.cpp).
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "err/exception.h"
#include "funcplug.h"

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
bool RunCatchingModuleRaise(void (*thunk)(void*), void* context, funcplug_raise* record);
#endif

// The record of the module exception `f` raises, if it raises one.
template <typename F>
std::optional<funcplug_raise> RaiseOf(F f) {
#if defined(_WIN32)
    funcplug_raise record{};
    auto thunk = [](void* context) { (*static_cast<F*>(context))(); };
    if (!RunCatchingModuleRaise(thunk, &f, &record)) return std::nullopt;
    EXPECT_EQ(FUNCPLUG_MODULE_EXCEPTION, record.code);
    return record;
#else
    try {
        f();
    } catch (const funcplug_raise& r) {
        EXPECT_EQ(FUNCPLUG_MODULE_EXCEPTION, r.code);
        return r;
    }
    return std::nullopt;
#endif
}

// The record of the module exception `f` must raise; a failure, and an empty record, when it
// returns instead.
template <typename F>
funcplug_raise Raised(F f) {
    std::optional<funcplug_raise> r = RaiseOf(f);
    if (!r) ADD_FAILURE() << "nothing raised";
    return r.value_or(funcplug_raise{});
}

// The exception object the record carries (null for the empty record); the caller ends it.
inline err::Exception* ObjectOf(const funcplug_raise& r) {
    return reinterpret_cast<err::Exception*>(r.parameters[FUNCPLUG_EXCEPTION_OBJECT_PARAMETER]);
}

}  // namespace testing_support
