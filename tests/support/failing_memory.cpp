// The module's memory for the tests: the C heap, behind a switch that makes requests fail.
#include <cstdlib>

#include "platform/platform.h"
#include "support/memory.h"

namespace {
long allocations_before_failure = -1;  // negative: never fail

bool AllocationRefused() {
    if (allocations_before_failure < 0) return false;
    if (allocations_before_failure == 0) return true;
    --allocations_before_failure;
    return false;
}
}  // namespace

namespace testing_support {
void FailAllocationsAfter(long successes) { allocations_before_failure = successes; }
}  // namespace testing_support

namespace platform {
void* Allocate(std::size_t size) { return AllocationRefused() ? nullptr : std::malloc(size); }
void* Reallocate(void* block, std::size_t size) { return AllocationRefused() ? nullptr : std::realloc(block, size); }
void Release(void* block) { std::free(block); }
}  // namespace platform
