// The current formula and the coefficient's bound on the values themselves, as in current.h.

#include "calc/current.h"
#include "calc/failure.h"

#include <gtest/gtest.h>
#include <string>

namespace kelmora {
namespace {

// Runs workingCurrent on fixed load values and demands either an exact result or an exact failure
// message, then checks isDemandCoefficientAccepted on both sides of its limit. An empty failure
// marks a case that should return a value.
struct Case {
    const char* name;
    LoadValues values;
    double current;         // when it succeeds
    std::u16string failure; // otherwise
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class WorkingCurrent : public ::testing::TestWithParam<Case> {};

TEST_P(WorkingCurrent, GivesTheCurrentOrTheFailure) {
    const Case& c = GetParam();
    try {
        // Exact equality, with no tolerance: 0.6 × 19500 / (0.75 × 10000) must give
        // 1.5599999999999998, not 1.56, so a changed order of operations can show up.
        EXPECT_EQ(workingCurrent(c.values), c.current);
        EXPECT_TRUE(c.failure.empty()) << "no failure";
    } catch (const Failure& failure) {
        // A case that should succeed but throws fails here too, because its empty failure differs
        // from the message thrown.
        EXPECT_EQ(failure.message(), c.failure);
    }
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, WorkingCurrent,
    ::testing::Values(
        Case{"Defaults", {0.9, 0.9, 658.1793, 20000}, 30.386856590597727, {}},
        Case{"Eighth", {1, 1, 1, 0.125}, 0.125, {}}, Case{"Huge", {0.5, 1, 1, 1e20}, 5e19, {}},
        Case{"ProductsFirstThenTheQuotient", {0.6, 0.75, 10000, 19500}, 1.5599999999999998, {}},
        Case{"SubnormalWithoutFailure", {1, 1, 1e300, 1e-10}, 9.9999999999999694e-311, {}},
        Case{"DivisionByZero", {0.9, 0.9, 0, 20000}, 0, u"Floating point division by zero"},
        Case{"ZeroOverZero", {0.9, 0.9, 0, 0}, 0, u"Invalid floating point operation"},
        Case{"BeyondTheDoubleRange", {0.9, 1e-300, 1e-300, 1e300}, 0, u"Floating point overflow"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DemandCoefficient, WorkedExamples) {
    EXPECT_TRUE(isDemandCoefficientAccepted(1));
    EXPECT_TRUE(isDemandCoefficientAccepted(1.00000000009));
    EXPECT_FALSE(isDemandCoefficientAccepted(1.0000000001));
    EXPECT_FALSE(isDemandCoefficientAccepted(2));
}

} // namespace
} // namespace kelmora
