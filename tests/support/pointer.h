// An address as the module's failure texts write it (%p): upper-case hexadecimal, eight digits on
// 32-bit builds and sixteen on 64-bit ones.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace testing_support {

inline std::string Pointer(uintptr_t value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%0*llX", static_cast<int>(2 * sizeof(void*)),
                  static_cast<unsigned long long>(value));
    return text;
}

}  // namespace testing_support
