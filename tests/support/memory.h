// The test-only switch of the module's memory: tests link tests/support/failing_memory.cpp in place
// of the product's platform/memory.cpp, and only they have it.
#pragma once

namespace testing_support {

// Makes the allocation after the next `successes` ones fail, and every one after it until reset
// with a negative count.
void FailAllocationsAfter(long successes);

}  // namespace testing_support
