// A module global that lives from load to unload. It is made at compile time and never destroyed by
// the C++ run-time, whose order of static destruction is not the module's order of shut-down: its
// unit releases what it holds explicitly, at unload. Locals of the same type release themselves.
#pragma once

namespace runtime {

template <typename T>
class SessionGlobal {
public:
    constexpr SessionGlobal() : value_() {}
    ~SessionGlobal() {}  // leaves the value alone
    SessionGlobal(const SessionGlobal&) = delete;
    SessionGlobal& operator=(const SessionGlobal&) = delete;

    constexpr T& operator*() { return value_; }

private:
    union {
        T value_;
    };
};

}  // namespace runtime
