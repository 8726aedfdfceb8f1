// The extended type on chosen operands against the references, bit for bit: every pair of awkward
// operands through the three operations, the comparison and the rounding to a double, and doubles
// made extended.

#include "calc/extended.h"
#include "tests/reference/arithmetic.h"
#include "tests/support/extended_numbers.h"
#include "tests/support/extended_operation.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelmora {
namespace {

using test::apply;
using test::describe;
using test::fields;
using test::Operation;
using test::powerOfTwo;

// Operands where rounding, ranges and special values meet.
std::vector<Extended> awkwardOperands() {
    std::vector<Extended> operands = {
        Extended(),
        powerOfTwo(0),
        Extended::fromInteger(3),
        Extended::fromInteger(10),
        Extended::fromDouble(0.1),
        fields(0x3FFF, 0x8000000000000001), // 1 + 2^-63
        fields(0x3FFF, 0xFFFFFFFFFFFFFFFF), // 2 − 2^-63
        fields(0x3FFE, 0xC000000000000000), // 0.75
        fields(0x403F, 0x8000000000000001), // 2^64 + 2
        powerOfTwo(-64),
        powerOfTwo(-65),
        powerOfTwo(16383),
        fields(0x7FFE, 0xFFFFFFFFFFFFFFFF), // the largest extended number
        powerOfTwo(-16382),                 // the smallest normal
        fields(0x0001, 0xFFFFFFFFFFFFFFFF),
        fields(0x0000, 0x7FFFFFFFFFFFFFFF), // the largest subnormal
        fields(0x0000, 0x0000000000000001), // the smallest subnormal
        fields(0x0000, 0x0000000000000003),
        fields(0x0000, 0x4000000000000000),
        powerOfTwo(-8222), // squares to just below the normal range
        fields(0x3FFF + 1024, 0x8000000000000000),
        fields(0x3FFF + 1023, 0xFFFFFFFFFFFFF800), // the largest double
        fields(0x3FFF - 1074, 0x8000000000000000), // the smallest subnormal double
        fields(0x3FFF - 1075, 0x8000000000000000),
        fields(0x3FFF - 1075, 0x8000000000000001),
        fields(0x3FFF - 1023, 0xFFFFFFFFFFFFFC00),
        fields(0x3FFF, 0x8000000000000400), // halfway between two doubles
        fields(0x3FFF, 0x8000000000000C00),
        fields(0x7FFF, Extended::kLeadingBit), // infinity
    };
    const std::size_t count = operands.size();
    for (std::size_t i = 0; i < count; ++i)
        operands.push_back(-operands[i]);
    return operands;
}

TEST(ExtendedAgainstReferences, AwkwardOperandsAgree) {
    const std::vector<Extended> operands = awkwardOperands();
    const Operation operations[] = {Operation::add, Operation::multiply, Operation::divide};
    for (Extended a : operands) {
        for (Extended b : operands) {
            for (Operation operation : operations) {
                SCOPED_TRACE(describe(a) + " op" + std::to_string(static_cast<int>(operation)) +
                             " " + describe(b));
                const Rounded<Extended> ours = apply(operation, a, b);
                if (const auto x87 = reference::x87(operation, a, b)) {
                    EXPECT_EQ(describe(ours), describe(*x87));
                }
                EXPECT_TRUE(reference::sameOutcome(ours, reference::mpfr(operation, a, b)))
                    << describe(ours) << " MPFR " << describe(reference::mpfr(operation, a, b));
            }
            const bool below = a < b;
            if (const auto x87 = reference::x87Below(a, b)) {
                EXPECT_EQ(below, *x87) << describe(a) << " < " << describe(b);
            }
        }
        const Rounded<double> ours = toDouble(a);
        if (const auto x87 = reference::x87ToDouble(a)) {
            EXPECT_TRUE(reference::sameOutcome(ours, *x87)) << describe(a);
        }
        EXPECT_TRUE(reference::sameOutcome(ours, reference::mpfrToDouble(a))) << describe(a);
    }
}

TEST(ExtendedAgainstX87, FromDoubleAgrees) {
    if (!reference::haveX87())
        GTEST_SKIP() << "no x87 unit on this processor";
    for (double value : test::kDoublesToExtend)
        EXPECT_EQ(describe(Extended::fromDouble(value)), describe(*reference::x87FromDouble(value)))
            << value;
}

} // namespace
} // namespace kelmora
