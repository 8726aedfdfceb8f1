// Seeded random runs of the extended arithmetic and of whole calculations against the x87 unit
// (on x86) and MPFR (everywhere), bit for bit. The operands lean towards where rounding is
// hard: ties, subnormals, the edges of the ranges, zeros and infinities.

#include "calc/calculation.h"
#include "calc/extended.h"
#include "calc/failure.h"
#include "calc/utf8.h"
#include "tests/reference/arithmetic.h"
#include "tests/reference/x87_calculation.h"
#include "tests/support/extended_numbers.h"
#include "tests/support/extended_operation.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>

// The sanitizer build runs a share of the counts.
#ifndef KELMORA_DIFFERENTIAL_SHARE
#define KELMORA_DIFFERENTIAL_SHARE 1
#endif

namespace kelmora {
namespace {

using test::apply;
using test::describe;
using test::Operation;

// Draws operands and entry texts from a seeded generator, passes them to the code under test and
// to a reference, and reports each difference with its inputs. A first operand comes from
// operand() and a second from partner(), which may place it close to the first. The x87 tests are
// skipped without that unit; the MPFR test has no such condition and asks the x87 unit only where
// MPFR differs. A test ends early after ten mismatches, which keeps the output short when
// something basic is broken.
constexpr long kOperations = 10'000'000 / KELMORA_DIFFERENTIAL_SHARE;
constexpr long kMpfrOperations = 1'000'000 / KELMORA_DIFFERENTIAL_SHARE;
constexpr long kCalculations = 1'000'000 / KELMORA_DIFFERENTIAL_SHARE;

// Every draw advances the one engine, so a seed fixes the whole run, and adding, dropping or
// reordering a draw changes the operands after it.
class Generator {
public:
    explicit Generator(std::uint64_t seed) : engine_(seed) {}

    std::uint64_t bits() { return engine_(); }
    // Gives 0 to n − 1; n must be positive, since the remainder by zero is undefined.
    int below(int n) { return static_cast<int>(engine_() % static_cast<std::uint64_t>(n)); }

    // Every case sets the leading bit, as a normal extended number needs; operand() and partner()
    // shift it away where they want a subnormal.
    std::uint64_t significand() {
        switch (below(6)) {
        case 0: { // few bits: products and sums land exactly on ties
            // From 1 to 64, so the shift stays within 0 to 63. With width 3 the low 61 bits are
            // zero and bit 61 is one.
            const int width = 1 + below(64);
            return (bits() | 1) << (64 - width) | Extended::kLeadingBit;
        }
        case 1:
            return ~std::uint64_t{0} - static_cast<std::uint64_t>(below(4));
        case 2:
            return Extended::kLeadingBit + static_cast<std::uint64_t>(below(4));
        case 3: // ties and near-ties when rounded to a double
            // Rounding to a double drops the low 11 bits, where 0x400 is exactly half; these are
            // 0x3FF, 0x400 or 0x401, just below, at and just above the tie.
            return (bits() & ~std::uint64_t{0x7FF}) | Extended::kLeadingBit |
                   (0x3FF + static_cast<std::uint64_t>(below(3)));
        default:
            return bits() | Extended::kLeadingBit;
        }
    }

    // A biased exponent from 1 to 0x7FFE in every case: 0 belongs to zeros and subnormals and
    // 0x7FFF to infinities, which operand() makes itself.
    int exponent() {
        switch (below(7)) {
        case 0:
            return 1 + below(140); // products and quotients underflow
        case 1:
            return 0x7FFE - below(140); // products overflow
        case 2:
            return 0x3FFF - 70 + below(140);
        case 3:
            return 0x3FFF + 1023 - 3 + below(6); // the double's top
        case 4:
            return 0x3FFF - 1075 - 66 + below(70); // the double's subnormals
        default:
            return 1 + below(0x7FFE);
        }
    }

    Extended operand() {
        const std::uint16_t sign = below(2) != 0 ? 0x8000 : 0;
        switch (below(24)) {
        case 0:
            return Extended::fromFields(sign, 0);
        case 1:
            return Extended::fromFields(sign | 0x7FFF, Extended::kLeadingBit);
        case 2:
        case 3:
            // A shift of 1 to 63 clears the leading bit but leaves at least one bit set, so this
            // is a subnormal and never zero.
            return Extended::fromFields(sign, significand() >> (1 + below(63)));
        default:
            return Extended::fromFields(static_cast<std::uint16_t>(sign | exponent()),
                                        significand());
        }
    }

    // A second operand near the first: aligned sums, exact quotients, equal values.
    Extended partner(Extended a) {
        // Two times in three the second operand is independent. It also is when a is zero,
        // subnormal or infinite, as there is no normal exponent to move from.
        if (below(3) != 0 || a.biasedExponent() == 0 || a.biasedExponent() == 0x7FFF)
            return operand();
        // Lands 69 below to 70 above a's exponent, so the smaller term of a sum can fall wholly
        // past the larger one's 64 bits.
        const int shifted = a.biasedExponent() + 70 - below(140);
        const std::uint16_t sign = below(2) != 0 ? 0x8000 : 0;
        // Reusing a's significand can make the quotient an exact power of two, and with an equal
        // exponent the two operands match apart from the sign.
        const std::uint64_t significand = below(2) != 0 ? a.significand() : this->significand();
        // Below exponent 1 the value becomes subnormal: exponent 0 shares the scale of exponent 1,
        // so 0 shifts right by 1 and -3 by 4. The cap of 63 keeps the shift defined and the result
        // nonzero.
        if (shifted < 1)
            return Extended::fromFields(sign, significand >> std::min(63, 1 - shifted));
        return Extended::fromFields(static_cast<std::uint16_t>(sign | std::min(shifted, 0x7FFE)),
                                    significand);
    }

private:
    std::mt19937_64 engine_;
};

// Any index other than 0 and 1 divides, so callers must handle their further kinds before calling.
Operation operationFor(int index) {
    return index == 0 ? Operation::add : index == 1 ? Operation::multiply : Operation::divide;
}

TEST(ExtendedAgainstX87, RandomOperations) {
    if (!reference::haveX87())
        GTEST_SKIP() << "no x87 unit on this processor";
    Generator generator(0x6B656C6D6F7261);
    long mismatches = 0;
    for (long i = 0; i < kOperations && mismatches < 10; ++i) {
        const Extended a = generator.operand();
        const Extended b = generator.partner(a);
        const int kind = generator.below(5);
        bool same = true;
        std::string detail;
        if (kind < 3) {
            const Operation operation = operationFor(kind);
            const Rounded<Extended> ours = apply(operation, a, b);
            // The x87 functions return an optional; the skip above is what allows the result to be
            // dereferenced unchecked, here and below.
            const Rounded<Extended> x87 = *reference::x87(operation, a, b);
            same = describe(ours) == describe(x87);
            detail =
                "op" + std::to_string(kind) + ": ours " + describe(ours) + " x87 " + describe(x87);
        } else if (kind == 3) {
            same = reference::sameOutcome(toDouble(a), *reference::x87ToDouble(a));
            detail = "to double";
        } else {
            same = (a < b) == *reference::x87Below(a, b);
            detail = "below";
        }
        if (!same) {
            ++mismatches;
            ADD_FAILURE() << describe(a) << " " << describe(b) << " " << detail;
        }
    }
}

// Also records where MPFR and the x87 unit disagree; our type follows the x87 unit.
TEST(ExtendedAgainstMpfr, RandomOperations) {
    Generator generator(0x4D504652);
    long mismatches = 0, disagreements = 0;
    for (long i = 0; i < kMpfrOperations && mismatches < 10; ++i) {
        const Extended a = generator.operand();
        const Extended b = generator.partner(a);
        const int kind = generator.below(4);
        if (kind == 3) {
            const Rounded<double> ours = toDouble(a);
            if (!reference::sameOutcome(ours, reference::mpfrToDouble(a))) {
                ++mismatches;
                ADD_FAILURE() << describe(a) << " to double";
            }
            continue;
        }
        const Operation operation = operationFor(kind);
        const Rounded<Extended> ours = apply(operation, a, b);
        const Rounded<Extended> mpfr = reference::mpfr(operation, a, b);
        if (reference::sameOutcome(ours, mpfr))
            continue;
        // Agreement with the x87 unit excuses a difference from MPFR. Where no x87 result exists,
        // the difference counts as a mismatch.
        if (const auto x87 = reference::x87(operation, a, b)) {
            if (describe(ours) == describe(*x87)) {
                if (++disagreements <= 10)
                    std::printf("x87 and MPFR disagree: %s op%d %s: x87 %s, MPFR %s\n",
                                describe(a).c_str(), kind, describe(b).c_str(),
                                describe(ours).c_str(), describe(mpfr).c_str());
                continue;
            }
        }
        ++mismatches;
        ADD_FAILURE() << describe(a) << " op" << kind << " " << describe(b) << ": ours "
                      << describe(ours) << " MPFR " << describe(mpfr);
    }
    std::printf("x87 and MPFR disagreed on %ld of %ld operations\n", disagreements,
                kMpfrOperations);
}

// Entry texts that lean towards the awkward: ties, zeros, the coefficient's bound, the edges of
// both ranges, long digit strings, and texts that are not numbers.
std::u16string randomText(Generator& generator) {
    static const char16_t* const kFixed[] = {u"0",
                                             u"-0",
                                             u"1.0000000001",
                                             u"1.00000000009",
                                             u"1.00000000010000000001",
                                             u"1e308",
                                             u"1.7976931348623158e308",
                                             u"1.7976931348623159e308",
                                             u"4.9406564584124654e-324",
                                             u"2.4703282292062328e-324",
                                             u"1e-4940",
                                             u"1e4932",
                                             u"1e500",
                                             u"",
                                             u".",
                                             u"x",
                                             u"0.125",
                                             u"9.995",
                                             u"0.005",
                                             u"-0.005"};
    if (generator.below(6) == 0)
        return kFixed[generator.below(static_cast<int>(std::size(kFixed)))];
    std::u16string text;
    if (generator.below(4) == 0)
        text += u"  ";
    if (generator.below(3) == 0)
        text += generator.below(2) != 0 ? u'-' : u'+';
    const int digits = generator.below(8) == 0 ? 1 + generator.below(60) : 1 + generator.below(20);
    // Equal to digits means the loop never reaches it and the text has no separator; 0 puts it
    // before the first digit.
    const int separatorAt = generator.below(digits + 1);
    for (int i = 0; i < digits; ++i) {
        if (i == separatorAt)
            text += u'.';
        // Zeros are favoured: 1/3 + 2/3 × 1/10 makes about 40 percent of the digits zero.
        text += static_cast<char16_t>(u'0' + (generator.below(3) == 0 ? 0 : generator.below(10)));
    }
    if (generator.below(2) == 0) {
        text += u'e';
        if (generator.below(2) != 0)
            text += u'-';
        // The limits give one-digit exponents, exponents up to about the double's range, and
        // exponents up to about the extended range.
        const int ranges[] = {10, 330, 5000};
        const std::string exponent = std::to_string(generator.below(ranges[generator.below(3)]));
        text.append(exponent.begin(), exponent.end());
    }
    if (generator.below(4) == 0)
        text += u"  ";
    if (generator.below(40) == 0)
        text += u"x";
    return text;
}

// Folds the result text and the failure message into one string, so a single comparison covers
// runs that succeed and runs that fail.
std::u16string outcome(const EntryTexts& texts) {
    try {
        return calculateCurrent(texts, u'.');
    } catch (const Failure& failure) {
        return failure.message();
    }
}

TEST(CalculationAgainstX87, RandomCalculations) {
    if (!reference::haveX87())
        GTEST_SKIP() << "no x87 unit on this processor";
    Generator generator(0x4E33436C69636B);
    long mismatches = 0;
    for (long i = 0; i < kCalculations && mismatches < 10; ++i) {
        // Mostly plausible loads, so that most runs reach the arithmetic and the writing.
        const std::u16string kx =
            generator.below(2) != 0
                ? u"0." + std::u16string(1, static_cast<char16_t>(u'1' + generator.below(9)))
                : randomText(generator);
        // A braced list is evaluated from left to right, so the texts draw from the generator in a
        // fixed order on every compiler.
        const std::u16string texts[] = {kx, randomText(generator), randomText(generator),
                                        randomText(generator)};
        const EntryTexts entries{texts[0], texts[1], texts[2], texts[3]};
        const std::u16string ours = outcome(entries);
        const std::u16string x87 = *reference::x87Calculation(entries, u'.');
        if (ours != x87) {
            ++mismatches;
            ADD_FAILURE() << utf8(texts[0]) << " | " << utf8(texts[1]) << " | " << utf8(texts[2])
                          << " | " << utf8(texts[3]) << ": ours " << utf8(ours) << ", x87 "
                          << utf8(x87);
        }
    }
}

} // namespace
} // namespace kelmora
