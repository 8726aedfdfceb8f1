/*
 * Encodes each UTF-16 unit on its own, choosing one, two or three bytes by its value, so nothing
 * carries over between units.
 */
#include "calc/utf8.h"

namespace kelmora {

std::string utf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char16_t unit : text) {
        const auto c = static_cast<unsigned>(unit);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // For φ, 0x3C6 >> 6 is 0x0F, giving 0xCF; the low six bits, 0x06, give 0x86.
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

} // namespace kelmora
