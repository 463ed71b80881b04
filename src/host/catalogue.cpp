/*
 * Builds the host's export tables by expanding the public header's function and entry-point lists,
 * one row or name per list item. It looks up function exports by exact, case-sensitive name with a
 * linear search.
 */
#include "catalogue.h"

#include "funcplug.h"

namespace host {

#define FUNCPLUG_HOST_FUNCTION(name, fields, arguments, result, description) \
    {#name, fields, arguments, result, description},
const Function kFunctions[] = {FUNCPLUG_FUNCTION_LIST(FUNCPLUG_HOST_FUNCTION)};
const std::size_t kFunctionCount = sizeof(kFunctions) / sizeof(kFunctions[0]);

#define FUNCPLUG_HOST_ENTRY_POINT(name) #name,
const char* const kEntryPoints[] = {FUNCPLUG_ENTRY_POINT_LIST(FUNCPLUG_HOST_ENTRY_POINT)};
const std::size_t kEntryPointCount = sizeof(kEntryPoints) / sizeof(kEntryPoints[0]);

const Function* FindFunction(const std::string& name) {
    for (std::size_t i = 0; i < kFunctionCount; ++i)
        if (name == kFunctions[i].name) return &kFunctions[i];
    return nullptr;
}

}  // namespace host
