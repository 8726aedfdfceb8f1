#include "calc/failure.h"
#include "calc/number_reading.h"
#include "calc/utf8.h"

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

// What reading a text gives: a value, or one of the two failures.
struct Outcome {
    enum Kind { Value, NotANumber, Overflow } kind;
    double value = 0;
};

Outcome reads(double value) {
    return {Outcome::Value, value};
}
constexpr Outcome kNotANumber{Outcome::NotANumber};
constexpr Outcome kOverflow{Outcome::Overflow};

void expectOutcome(std::u16string_view text, Outcome expected, char16_t separator = u'.') {
    SCOPED_TRACE(describe(text));
    try {
        const double value = readNumber(text, separator);
        ASSERT_EQ(expected.kind, Outcome::Value) << "read as " << value;
        EXPECT_EQ(value, expected.value);
        EXPECT_EQ(std::signbit(value), std::signbit(expected.value));
    } catch (const Failure& failure) {
        const std::u16string notANumber =
            u"'" + std::u16string(text) + u"' is not a valid floating point value";
        EXPECT_EQ(failure.message(), expected.kind == Outcome::NotANumber ? notANumber
                                     : expected.kind == Outcome::Overflow
                                         ? u"Floating point overflow"
                                         : u"no failure");
    }
}

std::u16string repeated(char16_t c, std::size_t count) {
    return std::u16string(count, c);
}

struct Case {
    const char* name;
    std::u16string text;
    Outcome outcome;
};

void expectTable(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectOutcome(c.text, c.outcome);
    }
}

// Texts and what they read as with the separator "."; the named rows are the examples in
// number_reading.h.
TEST(NumberReading, Table) {
    expectTable({
        {"SpacesAround", u"  12.5  ", reads(12.5)},
        {"SignAndSeparatorOnly", u"+.5", reads(0.5)},
        {"SpaceAfterTheSign", u"- 5", kNotANumber},
        {"LoneSeparator", u".", reads(0)},
        {"MarkerWithoutDigits", u"1E", reads(1)},
        {"LongExponent", u"1e0000000005", reads(100000)},
        {"TooSmallIsZero", u"1e-400", reads(0)},
        {"PowersApplySmallestFirst", u"5e125", reads(4.9999999999999996e+125)},
        {"LastExponentDigitLeftOver", u"1e5000", kNotANumber},
        {"CommaWhereSeparatorIsPoint", u"0,9", kNotANumber},
        {"BeyondTheDoubleRange", u"1e500", kOverflow},
        // the grammar
        {"", u"0.9", reads(0.9)},
        {"", u"658.1793", reads(658.1793)},
        {"", u"20000", reads(20000)},
        {"", u"1e3", reads(1000)},
        {"", u"1e+", reads(1)},
        {"", u"2E-2", reads(0.02)},
        {"", u"-.", reads(-0.0)},
        {"", u"-0", reads(-0.0)},
        {"", u"1.", reads(1)},
        {"", u"0001.2500", reads(1.25)},
        {"", u"-1.5e-3", reads(-0.0015)},
        {"", u"1e-5", reads(1e-5)},
        {"", u"123456789012345678901234567890", reads(123456789012345678901234567890.0)},
        {"", u"1e308", reads(1e308)},
        {"", u"1e-320", reads(1e-320)}, // a subnormal double
        // anything else is not a number
        {"", u"", kNotANumber},
        {"", u" ", kNotANumber},
        {"", u"+", kNotANumber},
        {"", u"-", kNotANumber},
        {"", u"\t1", kNotANumber},
        {"", u"1\t", kNotANumber},
        {"", u"1,000", kNotANumber},
        {"", u"0x10", kNotANumber},
        {"", u"1.2.3", kNotANumber},
        {"", u"e5", kNotANumber},
        {"", u"1e5.0", kNotANumber},
        {"", u"1 2", kNotANumber},
        {"", u"++1", kNotANumber},
        {"", u"+-1", kNotANumber},
        {"", u"1e++2", kNotANumber},
        {"", u"inf", kNotANumber},
        {"", u"nan", kNotANumber},
        {"", u"１", kNotANumber},
        {"", u"1０", kNotANumber},
        {"", u"1\u00A0", kNotANumber},
        {"", u"٫5", kNotANumber},
        {"", u"1e1e1", kNotANumber},
        {"", u"1x", kNotANumber},
        {"", std::u16string(u"1\0", 2), kNotANumber},
        {"", u"1 e5", kNotANumber},
    });
}

TEST(NumberReading, UsesTheGivenSeparator) {
    expectOutcome(u"0,9", reads(0.9), u',');
    expectOutcome(u"0.9", kNotANumber, u',');
    expectOutcome(u"0٫5", reads(0.5), u'\u066B'); // Arabic decimal separator
    expectOutcome(u"0.5", kNotANumber, u'\u066B');
    expectOutcome(u"٫", reads(0), u'\u066B');
}

// The exponent takes a digit only while it is below 500: 499 takes one more, 500 none.
TEST(NumberReading, ExponentDigitLimitFromBothSides) {
    expectTable({
        {"FourthDigitTakenAfter499", u"1e-4999", reads(0)},
        {"", u"-1e-4999", reads(-0.0)},
        {"TakenWholeBeyondTheExtendedRange", u"1e4999", kNotANumber},
        {"", u"-1e4999", kNotANumber},
        {"NoDigitAfter500", u"1e-5000", kNotANumber},
        {"", u"1e5000", kNotANumber},
        {"", u"-1e5000", kNotANumber},
        {"", u"1e50000", kNotANumber},
        {"ThreeDigits", u"1e499", kOverflow},
        {"", u"1e0499", kOverflow},
        {"", u"-1e500", kOverflow},
    });
}

// Digits gather exactly in a 64-bit integer while value × 10 + digit cannot exceed 2^64 − 1;
// from there on each digit is an extended step. Around that point no digit may wrap around.
TEST(NumberReading, ExactAccumulationLimitFromBothSides) {
    const double twoTo64 = 18446744073709551616.0;
    expectTable({
        {"LastDigitInTheInteger", u"18446744073709551609", reads(twoTo64)},
        {"", u"-18446744073709551609", reads(-twoTo64)},
        {"FirstDigitInTheExtended", u"18446744073709551615", reads(twoTo64)},
        {"", u"18446744073709551616", reads(twoTo64)},
        {"", u"-18446744073709551616", reads(-twoTo64)},
        {"", u"18446744073709551619", reads(twoTo64)},
        {"", u"184467440737095516160", reads(10 * twoTo64)},
        {"", u"-1844674407370955161.6e1", reads(-twoTo64)},
    });
}

// The extended range's top, reached through the last entry of each power table (10^4928 is
// 10^(9 × 512) × 10^(10 × 32) × 10^0): beyond it the text is not a number, below it the double
// overflows. The largest extended number is about 1.18973e4932.
TEST(NumberReading, PowerTablesReachTheExtendedRangeFromBothSides) {
    expectTable({
        {"JustBelowTheTop", u"11897e4928", kOverflow},
        {"", u"-11897e4928", kOverflow},
        {"JustAboveTheTop", u"11898e4928", kNotANumber},
        {"", u"-11898e4928", kNotANumber},
        {"", u"1e4932", kOverflow},
        {"", u"1e4933", kNotANumber},
        {"", u"-1e4933", kNotANumber},
        {"TheDoubleTopRoundsDown", u"1.7976931348623158e308", reads(DBL_MAX)},
        {"", u"-1.7976931348623158e308", reads(-DBL_MAX)},
        {"HalfwayAboveTheDoubleTop", u"1.7976931348623159e308", kOverflow},
        {"", u"-1.7976931348623159e308", kOverflow},
    });
}

// A power from -5119 on is applied through the tables; from -5120 down the value is zero by rule.
TEST(NumberReading, SmallestPowerFromBothSides) {
    // 10^4899 scaled by 10^-5119 is about 10^-220.
    const std::u16string digits = u"1" + repeated(u'0', 4899);
    EXPECT_NEAR(readNumber(u"." + repeated(u'0', 219) + digits, u'.'), 1e-220, 1e-234);
    EXPECT_NEAR(readNumber(u"-." + repeated(u'0', 219) + digits, u'.'), -1e-220, 1e-234);
    expectOutcome(u"." + repeated(u'0', 220) + digits, reads(0));
    expectOutcome(u"-." + repeated(u'0', 220) + digits, reads(-0.0));
}

TEST(NumberReading, ExtendedRangeOverflowIsNotANumber) {
    expectOutcome(u"1" + repeated(u'0', 5000), kNotANumber);
    // An accumulation that overflows is refused even where the scale would make it zero.
    expectOutcome(u"." + repeated(u'1', 5000) + repeated(u'0', 300), kNotANumber);
}

TEST(NumberReading, LongMantissas) {
    // Digits far past the significand only round; the result stays the nearest value.
    expectOutcome(u"0." + repeated(u'3', 3000), reads(1.0 / 3));
    expectOutcome(repeated(u'0', 100000) + u"1", reads(1));
    expectOutcome(u"1." + repeated(u'0', 4000), reads(1));
    // Every digit is accumulated, trailing zeros too: past the extended range it is refused.
    expectOutcome(u"1." + repeated(u'0', 5000), kNotANumber);
}

TEST(NumberReading, ReportsTheCompleteText) {
    const std::u16string texts[] = {
        u"<b>x</b>",
        u"%s%n",
        u"12\r\n",
        u"数据",
        u"1\U0001F600",
        std::u16string(1, u'\xD800') + u"1", // a lone surrogate, kept as it is
        repeated(u'7', 70000) + u"x",
    };
    for (const std::u16string& text : texts)
        expectOutcome(text, kNotANumber);
}

} // namespace
} // namespace kelmora
