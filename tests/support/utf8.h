#pragma once

// UTF-8 for printing the core's UTF-16 texts in test reports. The texts hold no surrogate pairs
// worth spelling out, so each UTF-16 unit becomes one character of one to three bytes.

#include <string>
#include <string_view>

namespace kelmora::test {

inline std::string utf8(std::u16string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace kelmora::test
