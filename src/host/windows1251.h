// The plug-in's information texts are Windows-1251 bytes; the terminal wants UTF-8.
#pragma once

#include <string>

namespace host {

// The NUL-terminated Windows-1251 text as UTF-8 (the one unassigned byte, 0x98, as U+FFFD).
std::string FromWindows1251(const char* text);

}  // namespace host
