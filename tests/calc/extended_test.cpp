// The extended type on chosen cases: the header's worked examples and the stored constants derived
// again from exact integers. extended_reference_test.cpp puts awkward operands to the references.

#include "calc/current.h"
#include "calc/extended.h"
#include "calc/powers_of_ten.h"
#include "tests/support/extended_numbers.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelmora {
namespace {

using test::describe;
using test::fields;
using test::powerOfTwo;

// Checks the extended type in two ways: fixed examples compare results and raised conditions with
// given fields, and the stored constants are derived afresh in integer arithmetic. Natural holds
// the exact power of ten and rounds it to 64 bits without the multiplication and rounding under
// test, so an error there cannot hide itself. The last test takes doubles to extended and back and
// compares their bits.
constexpr int kBias = Extended::kExponentBias;

// The worked examples written in extended.h.
struct Example {
    const char* name;
    Rounded<Extended> actual;
    std::uint16_t signAndExponent;
    std::uint64_t significand;
    Conditions raised;
};

TEST(Extended, WorkedExamples) {
    // All 64 significand bits are ones, so adding 2^-1 lands exactly halfway to 2^64. The tie goes
    // to the even neighbour 2^64, whose exponent field is 0x403F.
    const Extended almost64 = fields(0x403E, ~std::uint64_t{0}); // 2^64 − 1
    const Example examples[] = {
        {"TenthFromDouble", {Extended::fromDouble(0.1), {}}, 0x3FFB, 0xCCCCCCCCCCCCD000, {}},
        {"TenFromInteger", {Extended::fromInteger(10), {}}, 0x4002, 0xA000000000000000, {}},
        {"ThirdRoundsUp",
         divide(Extended::fromInteger(1), Extended::fromInteger(3)),
         0x3FFD,
         0xAAAAAAAAAAAAAAAB,
         {}},
        {"TieGoesToEven", add(almost64, powerOfTwo(-1)), 0x403F, 0x8000000000000000, {}},
        {"SubnormalKeptExactly",
         multiply(powerOfTwo(-16382), powerOfTwo(-1)),
         0x0000,
         0x4000000000000000,
         {}},
        {"HalfTheSmallestSubnormalIsZero",
         multiply(powerOfTwo(-16445), powerOfTwo(-1)),
         0x0000,
         0,
         {}},
        {"Overflow",
         multiply(powerOfTwo(16383), Extended::fromInteger(2)),
         0x7FFF,
         0x8000000000000000,
         {.overflow = true}},
        {"DivisionByZero",
         divide(Extended::fromInteger(1), Extended()),
         0x7FFF,
         0x8000000000000000,
         {.divisionByZero = true}},
        {"ZeroOverZero",
         divide(Extended(), Extended()),
         0xFFFF,
         0xC000000000000000,
         {.invalid = true}},
    };
    for (const Example& e : examples) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(describe(e.actual),
                  describe({fields(e.signAndExponent, e.significand), e.raised}));
    }
    // Halfway between the largest double and 2^1024: the tie goes to the even 2^1024.
    const Rounded<double> halfwayAboveMax = toDouble(fields(0x43FE, 0xFFFFFFFFFFFFFC00));
    EXPECT_EQ(halfwayAboveMax.value, HUGE_VAL);
    EXPECT_TRUE(halfwayAboveMax.raised.overflow);
    EXPECT_EQ(toDouble(fields(0x43FE, 0xFFFFFFFFFFFFFBFF)).value, DBL_MAX);
    // Just below the smallest normal double, where only a subnormal would hold it: rounding up
    // must carry into the exponent.
    EXPECT_EQ(toDouble(fields(0x3C00, ~std::uint64_t{0})).value, DBL_MIN);
}

// A natural number as 32-bit limbs, least significant first: just enough to write out 10^4608.
class Natural {
public:
    // The value must not be zero, and neither may a later factor: bitLength() counts the leading
    // zeros of the top limb, which is undefined for zero.
    explicit Natural(std::uint32_t value) : limbs_{value} {}
    void multiplyBy(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            // Cannot overflow: (2^32 − 1)^2 plus a carry of at most 2^32 − 1 is 2^64 − 2^32.
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0)
            limbs_.push_back(static_cast<std::uint32_t>(carry));
    }
    int bitLength() const {
        return static_cast<int>(32 * (limbs_.size() - 1)) + 32 - __builtin_clz(limbs_.back());
    }
    // A negative index reads as zero, which lets nearestExtended() ask for bits below the number's
    // end. The upper end is not checked, so callers stay below bitLength().
    bool bit(int index) const {
        return index >= 0 &&
               ((limbs_[static_cast<std::size_t>(index / 32)] >> (index % 32)) & 1) != 0;
    }
    // The extended number nearest to this one, ties to even.
    Extended nearestExtended() const {
        const int length = bitLength();
        std::uint64_t significand = 0;
        // A short number is filled up with zeros: 10 has length 4 and gives 0xA000000000000000
        // with the exponent kBias + 3.
        for (int i = 0; i < 64; ++i)
            significand = significand << 1 | (bit(length - 1 - i) ? 1 : 0);
        // Zero or negative when the number fits in 64 bits; then no dropped bit is seen and
        // nothing is rounded.
        const int dropped = length - 64;
        bool rest = false;
        for (int i = 0; i < dropped - 1; ++i)
            rest = rest || bit(i);
        int exponent = kBias + length - 1;
        // The increment comes last in the condition, so it runs only when rounding up. A
        // significand of all ones then wraps to 0, which stands for 2^64: the leading bit with the
        // exponent one higher.
        if (bit(dropped - 1) && (rest || (significand & 1) != 0) && ++significand == 0) {
            significand = Extended::kLeadingBit;
            ++exponent;
        }
        return fields(static_cast<std::uint16_t>(exponent), significand);
    }

private:
    std::vector<std::uint32_t> limbs_;
};

TEST(Extended, PowersOfTenAreTheNearestToTheExactOnes) {
    std::vector<Extended> nearest;
    Natural power(1);
    for (int k = 0; k <= 4608; ++k, power.multiplyBy(10))
        nearest.push_back(power.nearestExtended());
    // Entry i of a table is compared with 10^(step × i), and 512 × 9 = 4608 is the highest power
    // computed above; a longer table needs that bound raised.
    const auto expectTable = [&](const auto& table, int step) {
        for (std::size_t i = 0; i < std::size(table); ++i) {
            SCOPED_TRACE("10^" + std::to_string(step * static_cast<int>(i)));
            EXPECT_EQ(describe(table[i].value()),
                      describe(nearest[i * static_cast<std::size_t>(step)]));
        }
    };
    expectTable(kPowersUpTo31, 1);
    expectTable(kPowersOf32, 32);
    expectTable(kPowersOf512, 512);
}

TEST(Extended, DemandCoefficientBoundIsTheNearestTo1_0000000001) {
    // 10000000001 × 2^63 / 10^10 = 2^63 + 2^63 / 10^10 lies in [2^63, 2^64): the significand,
    // rounded to even. In 64-bit words, as every processor has them.
    constexpr std::uint64_t twoTo63 = std::uint64_t{1} << 63, ten10 = 10000000000;
    std::uint64_t significand = twoTo63 + twoTo63 / ten10;
    // The remainder 6854775808 doubled is 13709551616, more than 10^10, so the quotient 922337203
    // rounds up to 922337204.
    const std::uint64_t twiceRest = 2 * (twoTo63 % ten10);
    if (twiceRest > ten10 || (twiceRest == ten10 && (significand & 1) != 0))
        ++significand;
    EXPECT_EQ(describe(kDemandCoefficientBound), describe(fields(0x3FFF, significand)));
}

TEST(Extended, FromDoubleIsExact) {
    for (double value : test::kDoublesToExtend) {
        const Rounded<double> back = toDouble(Extended::fromDouble(value));
        // Comparing bits also tells -0 from 0, which == would not.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(back.value), std::bit_cast<std::uint64_t>(value))
            << value;
    }
}

} // namespace
} // namespace kelmora
