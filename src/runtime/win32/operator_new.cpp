// The operators new and delete of the Windows DLL, replacing the C++ library's inside it only.
// The module's own texts and lists never throw; should module code ever use new, a request that
// cannot be met ends the same way as theirs: run-time error 1.
#include <cstddef>
#include <new>

#include "platform/platform.h"
#include "runtime/error.h"

namespace {
__attribute__((noinline)) void* NewBlock(std::size_t size, const void* caller) {
    void* block = platform::Allocate(size == 0 ? 1 : size);
    if (block == nullptr) runtime::RunError(runtime::error::kOutOfMemory, caller);
    return block;
}
}  // namespace

void* operator new(std::size_t size) { return NewBlock(size, __builtin_return_address(0)); }
void* operator new[](std::size_t size) { return NewBlock(size, __builtin_return_address(0)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return platform::Allocate(size == 0 ? 1 : size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return platform::Allocate(size == 0 ? 1 : size);
}
void operator delete(void* block) noexcept { platform::Release(block); }
void operator delete[](void* block) noexcept { platform::Release(block); }
void operator delete(void* block, std::size_t) noexcept { platform::Release(block); }
void operator delete[](void* block, std::size_t) noexcept { platform::Release(block); }
