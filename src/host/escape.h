// How the host writes texts on one line: the escapes of the batch protocol, and hexadecimal codes.
#pragma once

#include <cstdint>
#include <string>

namespace host {

// "\\", tab, CR and LF as \\ \t \r \n; every other byte outside printable ASCII as \xHH.
std::string Escape(const std::string& text);
// The inverse of Escape; an unknown or incomplete escape stands for itself.
std::string Unescape(const std::string& text);
// "0x" and `digits` upper-case hexadecimal digits at least.
std::string Hex(uint32_t value, int digits);

}  // namespace host
