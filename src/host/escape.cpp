/*
 * Writes and reads the batch protocol's one-line escapes and formats hexadecimal codes.
 * AppendEscaped does the work that Escape wraps, and Unescape reverses it, so a text passed
 * through both comes back byte for byte.
 */
#include "escape.h"

#include <algorithm>
#include <cstdio>

namespace host {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool NeedsEscape(unsigned char c) { return c == '\\' || c < 0x20 || c >= 0x7F; }
}  // namespace

void AppendEscaped(std::string& out, std::string_view text) {
    // Most texts (every number) need no escape at all.
    if (std::none_of(text.begin(), text.end(), [](unsigned char c) { return NeedsEscape(c); })) {
        out += text;
        return;
    }
    for (unsigned char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            default:
                if (c >= 0x20 && c < 0x7F) {
                    out += static_cast<char>(c);
                } else {
                    char hex[5];
                    // Five bytes hold a backslash, x, two digits and the terminator; byte 0x01
                    // becomes \x01.
                    std::snprintf(hex, sizeof(hex), "\\x%02X", c);
                    out += hex;
                }
        }
    }
}

std::string Escape(std::string_view text) {
    std::string out;
    AppendEscaped(out, text);
    return out;
}

void Unescape(std::string_view text, std::string& out) {
    out.clear();
    if (text.find('\\') == std::string_view::npos) {
        out += text;
        return;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (c != '\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        char e = text[++i];
        if (e == '\\') out += '\\';
        else if (e == 't') out += '\t';
        else if (e == 'r') out += '\r';
        else if (e == 'n') out += '\n';
        else if (e == 'x' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += '\\';
            out += e;
        }
    }
}

std::string Hex(uint32_t value, int digits) {
    char text[16];
    // The star takes the minimum digit count from the argument: Hex(0x37F, 4) gives "0x037F", and
    // a wider value is never cut.
    std::snprintf(text, sizeof(text), "0x%0*X", digits, value);
    return text;
}

}  // namespace host
