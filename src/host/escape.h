// How the host writes texts on one line: the escapes of the batch protocol, and hexadecimal codes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace host {

// "\\", tab, CR and LF as \\ \t \r \n; every other byte outside printable ASCII as \xHH.
std::string Escape(std::string_view text);
// The same, appended to `out`.
void AppendEscaped(std::string& out, std::string_view text);
// The inverse of Escape, into `out`; an unknown or incomplete escape stands for itself.
void Unescape(std::string_view text, std::string& out);
// "0x" and `digits` upper-case hexadecimal digits at least.
std::string Hex(uint32_t value, int digits);

}  // namespace host
