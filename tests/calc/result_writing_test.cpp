#include "calc/result_writing.h"

#include <cfloat>
#include <gtest/gtest.h>
#include <string>

namespace kelmora {
namespace {

// Every value and its text with the separator "."; the named rows are the examples in
// result_writing.h.
TEST(ResultWriting, Table) {
    const struct {
        const char* name;
        double value;
        std::u16string text;
    } cases[] = {
        {"Plain", 30.391625839698, u"30.39"},
        {"", 0.0, u"0.00"},
        {"", -0.0, u"0.00"},
        {"", 5, u"5.00"},
        {"", 0.5, u"0.50"},
        {"", -16.8831, u"-16.88"},
        {"", 123456.7, u"123456.70"},
        // halves at the third decimal go away from zero; the double decides what a half is
        {"HalfGoesAwayFromZero", 0.125, u"0.13"},
        {"", -0.125, u"-0.13"},
        {"", 0.375, u"0.38"},
        {"DoubleJustBelowTheHalf", 9.995, u"9.99"},
        {"", 2.675, u"2.67"}, // likewise
        {"", 0.995, u"0.99"},
        {"", 1.005, u"1.00"},
        {"", 0.005, u"0.01"}, // the double lies just above 0.005: the only digit kept rounds up
        {"", 0.0049, u"0.00"},
        {"", 0.001, u"0.00"},
        {"BelowAThousandthNothingIsKept", 0.0009, u"0.00"},
        {"", -0.0009, u"0.00"},
        {"", -0.001, u"0.00"},
        // carries
        {"CarryIntoANewDigit", 9.999, u"10.00"},
        {"", 99.999, u"100.00"},
        {"", -99.999, u"-100.00"},
        {"", 0.999, u"1.00"},
        // never a negative zero
        {"NeverNegativeZero", -0.004, u"0.00"},
        {"", -0.0049999, u"0.00"},
        {"", -0.005, u"-0.01"},
        {"", -1e-300, u"0.00"},
        {"", 4.9406564584124654e-324, u"0.00"}, // denormal
        // 18 significant digits
        // an exact tie at the eighteenth digit goes to the even digit
        {"TieAtTheEighteenthDigitGoesToEven", 1000000000000000.125, u"1000000000000000.12"},
        {"", 1000000000000000.375, u"1000000000000000.38"},
        {"", -1000000000000000.125, u"-1000000000000000.12"},
        {"", 100000000000000016.0, u"100000000000000016.00"},
        {"", 999999999999999872.0, u"999999999999999872.00"}, // the largest double below 10^18
        {"", -999999999999999872.0, u"-999999999999999872.00"},
        {"", 123456789012345678.0, u"123456789012345680.00"},
        {"", 12345678901234567.0, u"12345678901234568.00"},
        // the exponent form from 10^18
        {"", 1e18, u"1E18"},
        {"", -1e18, u"-1E18"},
        {"ExponentForm", 5e19, u"5E19"},
        {"", 1.5e20, u"1.5E20"},
        {"ExponentFormWithDigits", 1234567890123456789.0, u"1.23456789012345677E18"},
        {"", DBL_MAX, u"1.79769313486231571E308"},
        {"", -DBL_MAX, u"-1.79769313486231571E308"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(writeAmount(c.value, u'.'), c.text) << c.name << " " << c.value;
}

TEST(ResultWriting, UsesTheGivenSeparator) {
    EXPECT_EQ(writeAmount(30.391, u','), u"30,39");
    EXPECT_EQ(writeAmount(0.5, u','), u"0,50"); // the header's example
    EXPECT_EQ(writeAmount(0.0, u','), u"0,00");
    EXPECT_EQ(writeAmount(1.5e20, u','), u"1,5E20");
    EXPECT_EQ(writeAmount(-0.5, u'\u066B'), u"-0٫50");
    EXPECT_EQ(writeAmount(1234567.0, u'.'), u"1234567.00"); // never a thousands separator
}

TEST(ResultWriting, Message) {
    EXPECT_EQ(currentMessage(30.391, u'.'), u"计算电流为：30.39（A）！");
    EXPECT_EQ(currentMessage(5e19, u'.'), u"计算电流为：5E19（A）！");
}

} // namespace
} // namespace kelmora
