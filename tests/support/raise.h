// Catching what the module raises, in unit tests linked with its objects: on POSIX a module
// exception is the C++ exception funcplug_raise.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "err/exception.h"
#include "funcplug.h"

namespace testing_support {

// The record of the module exception `f` raises, if it raises one.
template <typename F>
std::optional<funcplug_raise> RaiseOf(F f) {
    try {
        f();
    } catch (const funcplug_raise& r) {
        EXPECT_EQ(FUNCPLUG_MODULE_EXCEPTION, r.code);
        return r;
    }
    return std::nullopt;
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
