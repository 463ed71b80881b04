// The plug-in's exports as the host knows them: from the lists of the public header, never from
// the module's sources.
#pragma once

#include <cstddef>
#include <string>

namespace host {

struct Function {
    const char* name;
    const char* fields;       // the argument fields, as a user writes them
    const char* arguments;    // the argument form
    const char* result;       // the result form
    const char* description;
};

extern const Function kFunctions[];
extern const std::size_t kFunctionCount;

// The twelve plug-in entry points, exported beside the function exports.
extern const char* const kEntryPoints[];
extern const std::size_t kEntryPointCount;

// The function export of that name, or null.
const Function* FindFunction(const std::string& name);

}  // namespace host
