// Memory for every platform: the C heap. The unit tests link a version with a failure switch
// instead (tests/support/failing_memory.cpp); the product carries none.
#include <cstdlib>

#include "platform/platform.h"

namespace platform {

void* Allocate(std::size_t size) { return std::malloc(size); }
void* Reallocate(void* block, std::size_t size) { return std::realloc(block, size); }
void Release(void* block) { std::free(block); }

}  // namespace platform
