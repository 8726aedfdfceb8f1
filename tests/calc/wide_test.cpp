// The 128-bit operations on operands where word-wise arithmetic goes wrong: carries and borrows
// between the words, zero, all ones, the top bit of either word, the halves of a word, and
// divisors whose leading digits make the quotient's first guess too large. The word-wise
// operations are compared with the compiler's 128-bit integer where it has one, and the
// operations the build uses with them; everywhere, each operation must undo its inverse.

#include "calc/wide.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace kelmora::wide {
namespace {

constexpr std::uint64_t kOnes = ~std::uint64_t{0};
constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

const std::uint64_t kEdgeWords[] = {0,
                                    1,
                                    2,
                                    3,
                                    0x7FFFFFFF,
                                    0x80000000,
                                    0xFFFFFFFF,
                                    0x100000000,
                                    0x100000001,
                                    0xFFFFFFFF00000000,
                                    0x80000000FFFFFFFF,
                                    0x8000000100000000,
                                    kTop - 1,
                                    kTop,
                                    kTop + 1,
                                    kOnes - 1,
                                    kOnes,
                                    0xAAAAAAAAAAAAAAAA,
                                    0x5555555555555555};

// The edge words, then seeded random ones.
std::vector<std::uint64_t> words() {
    // The 19 edge words and 20 random ones make 39. The loops below grow with the square of that
    // or faster, so an added word costs more than it seems.
    std::vector<std::uint64_t> all(std::begin(kEdgeWords), std::end(kEdgeWords));
    // The seed is fixed so that a failure comes back on the next run with the same operands.
    std::mt19937_64 engine(0x77696465);
    // Each draw is shifted right by 0 to 63 bits, which spreads the values over all lengths;
    // unshifted draws would nearly all be close to 64 bits long.
    for (int i = 0; i < 20; ++i)
        all.push_back(engine() >> (engine() % 64));
    return all;
}

// Every pair of words as a 128-bit value.
std::vector<Wide> operands() {
    const std::vector<std::uint64_t> all = words();
    std::vector<Wide> pairs;
    // 39 words give 1521 pairs.
    pairs.reserve(all.size() * all.size());
    for (std::uint64_t high : all)
        for (std::uint64_t low : all)
            pairs.push_back({high, low});
    return pairs;
}

TEST(Wide, SubtractUndoesAdd) {
    for (const Wide a : operands())
        for (const Wide b : {Wide{0, 1}, Wide{kOnes, kOnes}, Wide{1, kOnes}, Wide{kTop, 0}}) {
            // This must hold even when the sum wraps past 128 bits: {0, 1} plus all ones gives
            // zero, and zero minus all ones borrows its way back to {0, 1}.
            EXPECT_EQ(portable::subtract(portable::add(a, b), b), a);
            EXPECT_EQ(subtract(add(a, b), b), a);
        }
}

TEST(Wide, DivideUndoesMultiply) {
    const std::vector<std::uint64_t> all = words();
    for (std::uint64_t divisor : all) {
        if (divisor == 0)
            continue;
        for (std::uint64_t quotient : all)
            for (std::uint64_t remainder : {std::uint64_t{0}, divisor / 2, divisor - 1}) {
                // The largest dividend built here is (2^64 − 1) × divisor + divisor − 1, which is
                // divisor × 2^64 − 1. Its high word is therefore below the divisor, and the
                // quotient fits in one word.
                const Wide dividend = add(multiply(quotient, divisor), {0, remainder});
                const Division expected{quotient, remainder};
                for (const Division actual :
                     {portable::divide(dividend, divisor), divide(dividend, divisor)}) {
                    EXPECT_EQ(actual.quotient, expected.quotient);
                    EXPECT_EQ(actual.remainder, expected.remainder);
                }
            }
    }
}

TEST(Wide, ShiftsKeepTheBitsThatFit) {
    for (const Wide w : operands()) {
        // The count is also the distance that brings the highest set bit to bit 127: {0, 1} has
        // 127 leading zeros and becomes {kTop, 0}.
        const int zeros = countLeadingZeros(w);
        // Zero has no set bit to bring to the top, so only its count is checked.
        if (w == Wide{}) {
            EXPECT_EQ(zeros, 128);
            continue;
        }
        // Shifted up to the top bit and back down, nothing is lost.
        const Wide top = portable::shiftLeft(w, zeros);
        EXPECT_EQ(top.high >> 63, 1U);
        // The left shift filled the low bits with zeros, so the sticky shift drops nothing that
        // was set and must return the operand without an extra low bit.
        EXPECT_EQ(portable::shiftRightSticky(top, zeros), w);
        EXPECT_EQ(shiftRightSticky(shiftLeft(w, zeros), zeros), w);
    }
}

#ifdef __SIZEOF_INT128__

// Divisors and dividends' high words below them, down to the largest (divisor − 1).
struct DivisionCase {
    // The high word is below the divisor in each case, since otherwise the quotient would need
    // more than 64 bits.
    Wide dividend;
    std::uint64_t divisor;
};
std::vector<DivisionCase> divisions() {
    std::vector<DivisionCase> cases;
    const std::vector<std::uint64_t> all = words();
    for (std::uint64_t divisor : all) {
        if (divisor == 0)
            continue;
        for (std::uint64_t low : all) {
            for (std::uint64_t high : all)
                if (high < divisor)
                    cases.push_back({{high, low}, divisor});
            // The largest high word allowed is seldom among the words, so it is added for each
            // divisor. With a low word of all ones, the dividend is divisor × 2^64 − 1, whose
            // quotient is all ones and whose remainder is divisor − 1.
            cases.push_back({{divisor - 1, low}, divisor});
        }
    }
    return cases;
}

using Native128 = unsigned __int128;

Native128 toNative(Wide w) {
    // The high word is widened before the shift, because shifting a 64-bit value by 64 is
    // undefined.
    return Native128{w.high} << 64 | w.low;
}
Wide toWide(Native128 n) {
    return {static_cast<std::uint64_t>(n >> 64), static_cast<std::uint64_t>(n)};
}

TEST(WideAgainstNative, AddAndSubtract) {
    const std::vector<Wide> all = operands();
    for (const Wide a : all)
        for (const Wide b : all) {
            // Unsigned 128-bit arithmetic wraps modulo 2^128, so carries out of the top word and
            // borrows into it have a defined expected value.
            const Wide sum = toWide(toNative(a) + toNative(b));
            const Wide difference = toWide(toNative(a) - toNative(b));
            // An assertion that stops at the first mismatch, as the loops visit 1521 × 1521 pairs,
            // over two million.
            ASSERT_EQ(portable::add(a, b), sum);
            ASSERT_EQ(portable::subtract(a, b), difference);
            ASSERT_EQ(add(a, b), sum);
            ASSERT_EQ(subtract(a, b), difference);
        }
}

TEST(WideAgainstNative, Multiply) {
    const std::vector<std::uint64_t> all = words();
    for (std::uint64_t a : all)
        for (std::uint64_t b : all) {
            // Widening one factor makes the whole product 128 bits wide; without it the high word
            // would be lost.
            const Wide expected = toWide(Native128{a} * b);
            ASSERT_EQ(portable::multiply(a, b), expected) << a << " × " << b;
            ASSERT_EQ(multiply(a, b), expected) << a << " × " << b;
        }
}

TEST(WideAgainstNative, Divide) {
    for (const DivisionCase& c : divisions()) {
        const Native128 n = toNative(c.dividend);
        // The cast drops nothing, since divisions() keeps the high word below the divisor.
        const auto quotient = static_cast<std::uint64_t>(n / c.divisor);
        const auto remainder = static_cast<std::uint64_t>(n % c.divisor);
        for (const Division actual :
             {portable::divide(c.dividend, c.divisor), divide(c.dividend, c.divisor)}) {
            ASSERT_EQ(actual.quotient, quotient)
                << c.dividend.high << ":" << c.dividend.low << " ÷ " << c.divisor;
            ASSERT_EQ(actual.remainder, remainder)
                << c.dividend.high << ":" << c.dividend.low << " ÷ " << c.divisor;
        }
    }
}

TEST(WideAgainstNative, Shifts) {
    for (const Wide w : operands()) {
        const Native128 n = toNative(w);
        int zeros = 0;
        // The bound is tested first: for zero the loop would otherwise not end, and a shift by 128
        // is undefined.
        while (zeros < 128 && ((n << zeros) >> 127) == 0)
            ++zeros;
        ASSERT_EQ(countLeadingZeros(w), zeros);
        for (int distance = 0; distance < 128; ++distance) {
            const Wide left = toWide(n << distance);
            ASSERT_EQ(portable::shiftLeft(w, distance), left) << distance;
            ASSERT_EQ(shiftLeft(w, distance), left) << distance;
            // The mask covers the bits that fall off. For 5 shifted by 2 the mask is 3 and 5 & 3
            // is 1, so a set bit is lost and the lowest bit of the result must be set. At distance
            // 0 the mask is empty.
            const bool lost = (n & ((Native128{1} << distance) - 1)) != 0;
            const Wide right = toWide(n >> distance | Native128{lost});
            ASSERT_EQ(portable::shiftRightSticky(w, distance), right) << distance;
            ASSERT_EQ(shiftRightSticky(w, distance), right) << distance;
        }
        // Beyond the width only whether anything was set is left, as far as a subnormal's
        // rounding shifts.
        for (int distance : {128, 129, 191, 192, 16500}) {
            // Written out by hand, because the native type cannot be shifted by its own width or
            // more.
            const Wide right{0, n != 0 ? 1U : 0U};
            ASSERT_EQ(portable::shiftRightSticky(w, distance), right) << distance;
            ASSERT_EQ(shiftRightSticky(w, distance), right) << distance;
        }
    }
}

#endif

} // namespace
} // namespace kelmora::wide
