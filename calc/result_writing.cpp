/*
 * Turns a double into the amount text in three steps: 18 significant decimal digits, those digits
 * rounded to two decimals, then the layout with sign and separator. Between the steps the number
 * travels as digit characters with a decimal exponent, so the second rounding and its carry need
 * no binary arithmetic. For 30.391625839698 the digits start 30391 with exponent 2, four are kept,
 * and "30.39" comes out.
 */
#include "calc/result_writing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace kelmora {

namespace {

constexpr int kSignificantDigits = 18;
constexpr int kDecimals = 2;
static_assert(kDecimals < kSignificantDigits, "the decimals are among the significant digits");

// |value| = 0.d1d2…dn × 10^exponent, with n ≤ 18 digits and no trailing zero digit; no digits
// means zero.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};

// The exact value rounded to 18 significant digits, a tie going to the even digit.
DecimalDigits significantDigits(double magnitude) {
    char text[64];
    static_assert(sizeof text > kSignificantDigits + 6, "\"d.\", the other digits, \"e-308\"");
    const auto written = std::to_chars(std::begin(text), std::end(text), magnitude,
                                       std::chars_format::scientific, kSignificantDigits - 1);
    // text holds "d.ddddddddddddddddde±x".
    DecimalDigits result;
    result.digits += text[0];
    const char* cursor = text + 2;
    while (*cursor != 'e')
        result.digits += *cursor++;
    int exponent = 0;
    // std::from_chars refuses a leading '+' but takes '-', so just the plus is skipped.
    std::from_chars(cursor + (cursor[1] == '+' ? 2 : 1), written.ptr, exponent);
    result.exponent = exponent + 1;
    return result;
}

// Keeps the digits up to the second decimal, rounding half away from zero.
void roundToDecimals(DecimalDigits& number) {
    const int kept = std::min(number.exponent + kDecimals, kSignificantDigits);
    if (kept < 0) {
        number.digits.clear();
        return;
    }
    const auto keep = static_cast<std::size_t>(kept);
    // All 18 digits are still present here, trailing zeros included, so digits[keep] exists
    // whenever fewer are kept. With 18 kept, the first rounding has already settled the last
    // digit.
    const bool roundUp = kept < kSignificantDigits && number.digits[keep] >= '5';
    number.digits.resize(keep);
    if (roundUp) {
        std::size_t at = keep;
        while (at > 0 && number.digits[at - 1] == '9')
            number.digits[--at] = '0';
        if (at > 0) {
            ++number.digits[at - 1];
        } else {
            // The kept digits were all nines, or none was kept: 9.999 goes from 999 with exponent
            // 1 to 1 with exponent 2, and 0.006 from no digits with exponent -2 to 1 with exponent
            // -1, which is 0.01.
            number.digits.assign(1, '1');
            ++number.exponent;
        }
    }
    // Zero, read as eighteen '0' digits, ends up empty here, the form writeAmount tests for before
    // it writes a sign.
    while (!number.digits.empty() && number.digits.back() == '0')
        number.digits.pop_back();
}

} // namespace

std::u16string writeAmount(double value, char16_t decimalSeparator) {
    // This has to come first: std::to_chars writes infinities and NaNs without an 'e', and the
    // search for it in significantDigits would run past the text.
    if (!std::isfinite(value))
        return std::isnan(value) ? u"NAN" : value < 0 ? u"-INF" : u"INF";

    DecimalDigits number = significantDigits(std::fabs(value));
    roundToDecimals(number);
    if (number.digits.empty())
        return std::u16string(u"0") + decimalSeparator + u"00";

    std::u16string out;
    if (std::signbit(value))
        out += u'-';
    const auto digitAt = [&](int position) -> char16_t { // 1-based; zero beyond the digits
        return position >= 1 && position <= static_cast<int>(number.digits.size())
                   ? static_cast<char16_t>(number.digits[static_cast<std::size_t>(position - 1)])
                   : u'0';
    };
    if (number.exponent <= kSignificantDigits) {
        if (number.exponent <= 0)
            out += u'0';
        for (int position = 1; position <= number.exponent; ++position)
            out += digitAt(position);
        out += decimalSeparator;
        for (int decimal = 1; decimal <= kDecimals; ++decimal)
            out += digitAt(number.exponent + decimal);
    } else {
        out += digitAt(1);
        if (number.digits.size() > 1) {
            out += decimalSeparator;
            out.append(number.digits.begin() + 1, number.digits.end());
        }
        out += u'E';
        for (char c : std::to_string(number.exponent - 1))
            out += static_cast<char16_t>(c);
    }
    return out;
}

std::u16string currentMessage(double current, char16_t decimalSeparator) {
    std::u16string message = u"计算电流为：";
    message.append(writeAmount(current, decimalSeparator)).append(u"（A）！");
    return message;
}

} // namespace kelmora
