#include "calc/utf8.h"

#include <gtest/gtest.h>
#include <string>

namespace kelmora {
namespace {

// Every length of encoding, at both ends of its range; the named rows are the examples in utf8.h.
TEST(Utf8, Table) {
    const struct {
        const char* name;
        std::u16string text;
        std::string bytes;
    } cases[] = {
        {"Ascii", u"0.9", "0.9"},
        {"TwoBytes", u"cosφ", "cos\xCF\x86"},
        {"ThreeBytes", u"数据", "\xE6\x95\xB0\xE6\x8D\xAE"},
        {"", u"", ""},
        {"", std::u16string(1, u'\0'), std::string(1, '\0')},
        {"", u"\u007F", "\x7F"},
        {"", u"\u0080", "\xC2\x80"},
        {"", u"\u07FF", "\xDF\xBF"},
        {"", u"\u0800", "\xE0\xA0\x80"},
        {"", u"\uFFFF", "\xEF\xBF\xBF"},
        {"", std::u16string(1, u'\xD800'), "\xED\xA0\x80"}, // a lone surrogate, as it is
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8(c.text), c.bytes) << c.name;
}

} // namespace
} // namespace kelmora
