/*
 * Ends a failed list growth as run-time error 4 (size) or 1 (memory).
 */
#include "runtime/list.h"

#include "runtime/error.h"

namespace runtime {

// Kept out of line so the reported address lies in the growing caller.
__attribute__((noinline)) void ListGrowthFailed(bool size_overflow) {
    RunError(size_overflow ? error::kRangeCheck : error::kOutOfMemory, __builtin_return_address(0));
}

}  // namespace runtime
