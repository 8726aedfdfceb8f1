// The whole current calculation, from the four entry texts to the text of the box.

#include "calc/calculation.h"
#include "calc/failure.h"
#include "tests/calc/raised_flags.h"

#include <gtest/gtest.h>
#include <string>

namespace kelmora {
namespace {

struct Case {
    // Becomes the last part of the test's name through the lambda given with each table, so it
    // must be unique within its table and hold only letters, digits and underscores. The plain
    // tests further down leave it empty.
    const char* name;
    std::u16string kx, cosPhi, va, pe;
    std::u16string expected; // the information box text, or the failure message
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Folds a returned text and a thrown Failure into one string, so that a single expected field
// serves both. A comparison therefore cannot tell which of the two ways a text came out; an
// exception of another type escapes and fails the test.
std::u16string outcome(const Case& c, char16_t separator = u'.') {
    try {
        return calculateCurrent({c.kx, c.cosPhi, c.va, c.pe}, separator);
    } catch (const Failure& failure) {
        return failure.message();
    }
}

const std::u16string kDataProblem(kDataProblemMessage);

class Calculation : public ::testing::TestWithParam<Case> {};

TEST_P(Calculation, GivesTheBoxText) {
    EXPECT_EQ(outcome(GetParam()), GetParam().expected);
}

// The worked examples of calculation.h.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, Calculation,
    ::testing::Values(
        Case{"Defaults", u"0.9", u"0.9", u"658.1793", u"20000", u"计算电流为：30.39（A）！"},
        Case{"NegativeCoefficient", u"-0.5", u"0.9", u"658.1793", u"20000",
             u"计算电流为：-16.88（A）！"},
        Case{"TinyNegativeHasNoSign", u"1", u"1", u"-1000", u"4", u"计算电流为：0.00（A）！"},
        Case{"ExponentForm", u"0.5", u"1", u"1", u"1e20", u"计算电流为：5E19（A）！"},
        Case{"Bound", u"1.0000000001", u"1", u"1", u"1", kDataProblem},
        Case{"BadPowerReportedEvenWithBadCoefficient", u"5", u"0.9", u"658.1793", u"20 kW",
             u"'20 kW' is not a valid floating point value"},
        Case{"ZeroVoltage", u"0.9", u"0.9", u"0", u"20000", u"Floating point division by zero"},
        Case{"ZeroOverZero", u"0.9", u"0.9", u"0", u"0", u"Invalid floating point operation"},
        Case{"EntryBeyondDouble", u"0.9", u"0.9", u"658.1793", u"1e500",
             u"Floating point overflow"}),
    [](const auto& info) { return std::string(info.param.name); });

// The amounts agree with kx × pe / (cosPhi × va): Workshop is 10500 / 323 = 32.507…, written as
// 32.51. UnderflowIsSilent has a quotient of 1e-600, below the double range, and DenormalResult
// one of 1e-310, a subnormal double; both must print as zero rather than fail.
INSTANTIATE_TEST_SUITE_P(
    Results, Calculation,
    ::testing::Values(
        Case{"FullDemand", u"1", u"0.8", u"658.1793", u"20000", u"计算电流为：37.98（A）！"},
        Case{"Workshop", u"0.7", u"0.85", u"380", u"15000", u"计算电流为：32.51（A）！"},
        Case{"HalfRoundsAway", u"1", u"1", u"1", u"0.125", u"计算电流为：0.13（A）！"},
        Case{"UnderflowIsSilent", u"1", u"1", u"1e300", u"1e-300", u"计算电流为：0.00（A）！"},
        Case{"DenormalResult", u"1", u"1", u"1e300", u"1e-10", u"计算电流为：0.00（A）！"},
        Case{"PowerFactorAboveOne", u"0.9", u"2", u"100", u"100", u"计算电流为：0.45（A）！"}),
    [](const auto& info) { return std::string(info.param.name); });

// The bound 1.0000000001 is itself refused (see WorkedExamples), while JustBelowBound lies 1e-11
// under it and passes. In the last case the zeros alone would make 0 / 0, an invalid operation, so
// getting the data problem text shows that the coefficient is checked before the division.
INSTANTIATE_TEST_SUITE_P(
    DemandCoefficientBound, Calculation,
    ::testing::Values(Case{"One", u"1", u"1", u"1", u"1", u"计算电流为：1.00（A）！"},
                      Case{"JustBelowBound", u"1.00000000009", u"1", u"1", u"1",
                           u"计算电流为：1.00（A）！"},
                      Case{"Two", u"2", u"0.9", u"658.1793", u"20000", kDataProblem},
                      Case{"BoundRefusedBeforeArithmetic", u"5", u"0", u"0", u"0", kDataProblem}),
    [](const auto& info) { return std::string(info.param.name); });

// These cases pin down which failure wins. A nonzero power over zero is a division by zero, unlike
// 0 / 0. The entries are read in the order kx, cosPhi, va, pe, and the first to fail is reported:
// 1e500 overflows while it is read, before "?" is reached. CurrentBeyondDouble has entries that
// all fit a double, but their quotient is 9e899.
INSTANTIATE_TEST_SUITE_P(
    Failures, Calculation,
    ::testing::Values(Case{"ZeroPowerFactorNegativePower", u"0.9", u"0", u"380", u"-1",
                           u"Floating point division by zero"},
                      Case{"CurrentBeyondDouble", u"0.9", u"1e-300", u"1e-300", u"1e300",
                           u"Floating point overflow"},
                      Case{"EmptyText", u"", u"0.9", u"658.1793", u"20000",
                           u"'' is not a valid floating point value"},
                      Case{"FirstBadTextReported", u"x", u"0.9", u"y", u"20000",
                           u"'x' is not a valid floating point value"},
                      Case{"BadTextBeforeOverflow", u"0.9", u"1e500", u"?", u"20000",
                           u"Floating point overflow"},
                      Case{"TextKeptWhole", u"0.9", u"  0.9\t", u"658.1793", u"20000",
                           u"'  0.9\t' is not a valid floating point value"}),
    [](const auto& info) { return std::string(info.param.name); });

// With ',' as the separator, reading "0.9" stops at the point after the 0, and the leftover text
// makes it not a number.
TEST(CalculationWithComma, UntouchedDefaultsReportTheFirstEntry) {
    const Case defaults{"", u"0.9", u"0.9", u"658.1793", u"20000", {}};
    EXPECT_EQ(outcome(defaults, u','), u"'0.9' is not a valid floating point value");
}

// One separator serves both directions: the entries are read with it and the amount is written
// with it.
TEST(CalculationWithComma, ReadsAndWritesWithComma) {
    const Case typed{"", u"0,9", u"0,9", u"658,1793", u"20000", {}};
    EXPECT_EQ(outcome(typed, u','), u"计算电流为：30,39（A）！");
}

// The good case runs between two bad ones, so state left behind by a failure or by a success would
// show.
TEST(CalculationRepeated, SameAnswerAfterAFailure) {
    const Case bad{"", u"0.9", u"0.9", u"0", u"20000", {}};
    const Case good{"", u"0.9", u"0.9", u"658.1793", u"20000", {}};
    EXPECT_EQ(outcome(bad), u"Floating point division by zero");
    EXPECT_EQ(outcome(good), u"计算电流为：30.39（A）！");
    EXPECT_EQ(outcome(bad), u"Floating point division by zero");
}

// The core does its arithmetic in integers and reads no processor flag: flags that something else
// left raised change nothing.
TEST(CalculationFlags, FlagsRaisedElsewhereChangeNothing) {
    if (!test::raiseFloatingPointFlags())
        GTEST_SKIP() << "no floating-point exception flags on this processor";
    const Case good{"", u"0.9", u"0.9", u"658.1793", u"20000", {}};
    EXPECT_EQ(outcome(good), u"计算电流为：30.39（A）！");
    test::clearFloatingPointFlags();
}

} // namespace
} // namespace kelmora
