#pragma once

// Small pieces the fuzz targets share: the failure texts as the user sees them, a double shown
// exactly, and the report of a broken property.

#include "calc/utf8.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

inline constexpr std::u16string_view kOverflow = u"Floating point overflow";
inline constexpr std::u16string_view kDivisionByZero = u"Floating point division by zero";
inline constexpr std::u16string_view kInvalid = u"Invalid floating point operation";

inline std::u16string notANumber(std::u16string_view text) {
    return u"'" + std::u16string(text) + u"' is not a valid floating point value";
}

// A double in C's hexadecimal form, so that two results compare bit for bit (the sign of zero
// included).
inline std::u16string describe(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", value);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

// Reports a broken property and stops, so that libFuzzer keeps the input that broke it.
[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The same, with what was expected and what came.
[[noreturn]] inline void fail(const char* what, std::u16string_view expected,
                              std::u16string_view got) {
    std::fprintf(stderr, "%s\n  expected: %s\n  got:      %s\n", what,
                 kelmora::utf8(expected).c_str(), kelmora::utf8(got).c_str());
    std::abort();
}
