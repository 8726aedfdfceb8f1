#include "calc/failure.h"
#include "calc/number_reading.h"
#include "calc/utf8.h"

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace kelmora {
namespace {

// The text for a failure's trace, cut short where it is long.
std::string describe(std::u16string_view text) {
    const std::string start = utf8(text.substr(0, 40));
    return text.size() > 40 ? start + "… (" + std::to_string(text.size()) + " units)" : start;
}

void expectReads(std::u16string_view text, double expected, char16_t separator = u'.') {
    SCOPED_TRACE(describe(text));
    const double value = readNumber(text, separator);
    EXPECT_EQ(value, expected);
    EXPECT_EQ(std::signbit(value), std::signbit(expected));
}

void expectFailure(std::u16string_view text, std::u16string_view message,
                   char16_t separator = u'.') {
    SCOPED_TRACE(describe(text));
    std::feclearexcept(FE_ALL_EXCEPT);
    try {
        readNumber(text, separator);
        ADD_FAILURE() << "read as a number";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.message(), message);
    }
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0) << "a floating-point flag was left raised";
}

void expectNotANumber(std::u16string_view text, char16_t separator = u'.') {
    std::u16string message(1, u'\'');
    message.append(text).append(u"' is not a valid floating point value");
    expectFailure(text, message, separator);
}

std::u16string repeated(char16_t c, std::size_t count) {
    return std::u16string(count, c);
}

TEST(NumberReading, AcceptsTheGrammar) {
    const struct {
        std::u16string text;
        double value;
    } cases[] = {
        {u"0.9", 0.9},        {u"658.1793", 658.1793},
        {u"20000", 20000},    {u"   12.5   ", 12.5},
        {u"1e3", 1000},       {u"1E", 1},
        {u"1e+", 1},          {u"2E-2", 0.02},
        {u"+.5", 0.5},        {u".", 0},
        {u"-.", -0.0},        {u"-0", -0.0},
        {u"1.", 1},           {u"1e0000000005", 100000},
        {u"0001.2500", 1.25}, {u"-1.5e-3", -0.0015},
        {u"1e-5", 1e-5},      {u"123456789012345678901234567890", 123456789012345678901234567890.0},
        {u"1e308", 1e308},    {u"1e-320", 1e-320}, // denormal
        {u"1e-400", 0},                            // too small for a double: silently zero
    };
    for (const auto& c : cases)
        expectReads(c.text, c.value);
}

TEST(NumberReading, WorkedExamples) {
    const struct {
        const char* name;
        std::u16string text;
        double value;
    } accepted[] = {
        {"SpacesAround", u"  12.5  ", 12.5},
        {"SignAndSeparatorOnly", u"+.5", 0.5},
        {"LoneSeparator", u".", 0},
        {"MarkerWithoutDigits", u"1E", 1},
        {"LongExponent", u"1e0000000005", 100000},
        {"TooSmallIsZero", u"1e-400", 0},
    };
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.name);
        expectReads(c.text, c.value);
    }
    expectNotANumber(u"1e5000");                         // LastExponentDigitLeftOver
    expectNotANumber(u"0,9");                            // CommaWhereSeparatorIsPoint
    expectFailure(u"1e500", u"Floating point overflow"); // BeyondTheDoubleRange
}

TEST(NumberReading, RefusesOtherTexts) {
    const std::u16string texts[] = {
        u"",       u" ",
        u"+",      u"-",
        u"\t1",    u"1\t",
        u"0,9",    u"1,000",
        u"0x10",   u"1.2.3",
        u"1e5000", u"e5",
        u"1e5.0",  u"1 2",
        u"++1",    u"+-1",
        u"1e++2",  u"inf",
        u"nan",    u"１",
        u"1０",    u"1\u00A0",
        u"٫5",     u"1e1e1",
        u"1x",     std::u16string(u"1\0", 2),
        u"1 e5",
    };
    for (const auto& text : texts)
        expectNotANumber(text);
}

TEST(NumberReading, ExponentTakesDigitsOnlyBelowFiveHundred) {
    expectReads(u"1e-4999", 0);  // 499 < 500, so the fourth digit is taken
    expectNotANumber(u"1e4999"); // taken whole, and beyond the extended range
    expectNotANumber(u"1e5000"); // 500 reached: the last digit is left over
    expectNotANumber(u"1e50000");
    expectFailure(u"1e500", u"Floating point overflow");
    expectFailure(u"1e0499", u"Floating point overflow");
    expectFailure(u"-1e500", u"Floating point overflow");
}

TEST(NumberReading, UsesTheGivenSeparator) {
    expectReads(u"0,9", 0.9, u',');
    expectNotANumber(u"0.9", u',');
    expectReads(u"0٫5", 0.5, u'\u066B'); // Arabic decimal separator
    expectNotANumber(u"0.5", u'\u066B');
    expectReads(u"٫", 0, u'\u066B');
}

TEST(NumberReading, DoubleRangeBoundary) {
    // Just above the largest double but rounding down to it: accepted.
    expectReads(u"1.7976931348623158e308", DBL_MAX);
    expectReads(u"-1.7976931348623158e308", -DBL_MAX);
    // Past the halfway point to the next power of two: overflow, not "not a number".
    expectFailure(u"1.7976931348623159e308", u"Floating point overflow");
    expectFailure(u"1e4932", u"Floating point overflow");
}

TEST(NumberReading, ExtendedRangeOverflowIsNotANumber) {
    expectNotANumber(u"1e4933");
    expectNotANumber(u"1" + repeated(u'0', 5000));
    // An accumulation that overflows is refused even where the scale would make it zero.
    expectNotANumber(u"." + repeated(u'1', 5000) + repeated(u'0', 300));
}

TEST(NumberReading, HugeNegativePowersGiveZero) {
    // 10^4899 scaled by 10^-5119 is about 10^-220; by 10^-5120 it is zero by rule.
    const std::u16string digits = u"1" + repeated(u'0', 4899);
    EXPECT_NEAR(readNumber(u"." + repeated(u'0', 219) + digits, u'.'), 1e-220, 1e-234);
    expectReads(u"." + repeated(u'0', 220) + digits, 0);
    expectReads(u"-." + repeated(u'0', 220) + digits, -0.0);
}

TEST(NumberReading, LongMantissas) {
    // Digits far past the significand only round; the result stays the nearest value.
    expectReads(u"0." + repeated(u'3', 3000), 1.0 / 3);
    expectReads(repeated(u'0', 100000) + u"1", 1);
    expectReads(u"1." + repeated(u'0', 4000), 1);
    // Every digit is accumulated, trailing zeros too: past the extended range it is refused.
    expectNotANumber(u"1." + repeated(u'0', 5000));
}

TEST(NumberReading, ReportsTheCompleteText) {
    expectNotANumber(u"<b>x</b>");
    expectNotANumber(u"%s%n");
    expectNotANumber(u"12\r\n");
    expectNotANumber(u"数据");
    expectNotANumber(u"1\U0001F600");
    expectNotANumber(std::u16string(1, u'\xD800') + u"1"); // lone surrogate kept as is
    expectNotANumber(repeated(u'7', 70000) + u"x");
}

} // namespace
} // namespace kelmora
