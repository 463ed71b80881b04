#include "pfunc/fields.h"

#include <cstring>

namespace pfunc {

std::string_view TakeField(std::string_view& s, std::string_view separators) {
    std::size_t p;
    if (separators.size() == 1) {
        const void* hit = std::memchr(s.data(), separators[0], s.size());
        p = hit == nullptr ? s.size() : static_cast<std::size_t>(static_cast<const char*>(hit) - s.data());
    } else {
        p = s.find_first_of(separators);
        if (p == std::string_view::npos) p = s.size();
    }
    std::string_view field = s.substr(0, p);
    s = p < s.size() ? s.substr(p + 1) : std::string_view();
    return field;
}

std::size_t CountFields(std::string_view text) {
    if (text.empty()) return 0;
    const char separator = kFieldSeparator[0];
    std::size_t count = 0;
    std::size_t i = 0;
    // Blocks of 64 bytes with a byte-sized count each: a loop compilers turn into vector compares.
    for (; i + 64 <= text.size(); i += 64) {
        unsigned char in_block = 0;
        for (std::size_t j = 0; j < 64; ++j) in_block += text[i + j] == separator;
        count += in_block;
    }
    for (; i < text.size(); ++i) count += text[i] == separator;
    return text.back() == separator ? count : count + 1;
}

}  // namespace pfunc
