#include "extended.h"

#include "wide.h"

#include <bit>
#include <cassert>
#include <utility>

namespace kelmora {

namespace {

using wide::Wide;

constexpr int kBias = Extended::kExponentBias;
constexpr int kInfiniteExponent = 0x7FFF;
constexpr std::uint16_t kSignBit = 0x8000;
constexpr std::uint64_t kLeadingBit = Extended::kLeadingBit;
// A subnormal's significand counts in units of 2^-16445.
constexpr int kSubnormalUnitExponent = 1 - kBias - 63;

constexpr std::uint16_t signField(bool negative) {
    return negative ? kSignBit : 0;
}
constexpr std::uint16_t fields(std::uint16_t sign, int biasedExponent) {
    return static_cast<std::uint16_t>(sign | biasedExponent);
}

Extended zero(bool negative) {
    return Extended::fromFields(signField(negative), 0);
}
Extended infinity(bool negative) {
    return Extended::fromFields(fields(signField(negative), kInfiniteExponent), kLeadingBit);
}
// The NaN the x87 unit gives for an invalid operation.
Extended defaultNaN() {
    return Extended::fromFields(fields(kSignBit, kInfiniteExponent),
                                kLeadingBit | kLeadingBit >> 1);
}
// A NaN operand comes through quieted.
Extended quieted(Extended nan) {
    return Extended::fromFields(nan.signAndExponent(), nan.significand() | kLeadingBit >> 1);
}
// At least one operand must be NaN. Of two, the one with the larger significand wins, compared
// before quieting; on a tie it is a.
Extended propagatedNaN(Extended a, Extended b) {
    if (!a.isNaN())
        return quieted(b);
    if (!b.isNaN())
        return quieted(a);
    return quieted(a.significand() >= b.significand() ? a : b);
}

// A finite non-zero value as significand × 2^exponent, with the significand's top bit set.
struct Unpacked {
    std::uint64_t significand;
    int exponent;
};

// Zero must not get here: its shift would be 64, which is undefined for a 64-bit value. The number
// 1 unpacks to 2^63 with exponent -63; the subnormal significand 0x4000000000000000 is shifted by
// 1 and gets exponent -16446.
Unpacked unpack(Extended x) {
    if (x.biasedExponent() == 0) {
        const int shift = std::countl_zero(x.significand());
        return {x.significand() << shift, kSubnormalUnitExponent - shift};
    }
    return {x.significand(), x.biasedExponent() - kBias - 63};
}

// Rounds ±(value + a sticky fraction below its last bit) × 2^exponent to an extended number.
Rounded<Extended> roundToExtended(bool negative, Wide value, int exponent, bool sticky) {
    assert(value != Wide{});
    // Moves the top bit to bit 127, wherever the operation left it. For 1 × 1 the product is 2^126
    // with exponent -126; one shift makes it 2^127 with exponent -127, and the biased exponent
    // comes out as 16383.
    const int leadingZeros = wide::countLeadingZeros(value);
    value = wide::shiftLeft(value, leadingZeros);
    exponent -= leadingZeros;
    int biased = exponent + 127 + kBias; // of the leading bit
    int dropped = 64;                    // bits below the significand
    // For 2^-16382 × 0.5 the biased exponent is 0, so 65 bits are dropped and the significand
    // becomes 0x4000000000000000 with exponent field 0.
    if (biased < 1) {                    // subnormal: fewer bits are kept
        dropped += 1 - biased;
        biased = 0;
    }
    // The significand in the high word; below it the first dropped bit, then whether any other
    // is set.
    const Wide kept = wide::shiftRightSticky(value, dropped - 64);
    std::uint64_t significand = kept.high;
    const bool half = (kept.low >> 63) != 0;
    const bool rest = sticky || (kept.low << 1) != 0;
    // Above half rounds up; an exact half rounds up only if the last kept bit is odd. For 1 ÷ 3
    // the kept bits end in ...AA with more than half below them, which gives ...AB.
    if (half && (rest || (significand & 1) != 0)) {
        ++significand;
        if (significand == 0) { // carried out of the top: the next power of two
            significand = kLeadingBit;
            ++biased;
        } else if (biased == 0 && significand == kLeadingBit) { // up to the smallest normal
            biased = 1;
        }
    }
    // Tested after rounding, since a carry can push the largest exponent over the limit.
    if (biased >= kInfiniteExponent)
        return {infinity(negative), {.overflow = true}};
    return {Extended::fromFields(fields(signField(negative), biased), significand), {}};
}

// |a| < |b| for finite values.
bool magnitudeBelow(Extended a, Extended b) {
    // Comparing exponents first is enough because normal significands have their top bit set and
    // subnormals share the lowest exponent field, 0.
    const int aExponent = a.biasedExponent(), bExponent = b.biasedExponent();
    return aExponent != bExponent ? aExponent < bExponent : a.significand() < b.significand();
}

} // namespace

Extended Extended::fromDouble(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const std::uint16_t sign = signField((bits >> 63) != 0);
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    // The 52 fraction bits move up by 11 to sit just below the explicit leading bit. A NaN keeps
    // its payload but is made quiet.
    if (exponent == 0x7FF)
        return fraction == 0 ? infinity(sign != 0)
                             : fromFields(fields(sign, kInfiniteExponent),
                                          kLeadingBit | kLeadingBit >> 1 | fraction << 11);
    if (exponent == 0) {
        if (fraction == 0)
            return zero(sign != 0);
        // A subnormal double is a normal extended number.
        const int shift = std::countl_zero(fraction);
        return fromFields(fields(sign, kBias - 1074 + 63 - shift), fraction << shift);
    }
    return fromFields(fields(sign, exponent - 1023 + kBias), kLeadingBit | fraction << 11);
}

Extended Extended::fromInteger(std::uint64_t value) {
    if (value == 0)
        return {};
    // For 10 the shift is 60: the exponent field is 16383 + 3 and the significand
    // 0xA000000000000000.
    const int shift = std::countl_zero(value);
    return fromFields(static_cast<std::uint16_t>(kBias + 63 - shift), value << shift);
}

Rounded<Extended> add(Extended a, Extended b) {
    if (a.isNaN() || b.isNaN())
        return {propagatedNaN(a, b), {}};
    if (a.isInfinite() || b.isInfinite()) {
        if (a.isInfinite() && b.isInfinite() && a.isNegative() != b.isNegative())
            return {defaultNaN(), {.invalid = true}};
        return {a.isInfinite() ? a : b, {}};
    }
    // Two zeros give -0 only when both are negative.
    if (a.isZero() && b.isZero())
        return {zero(a.isNegative() && b.isNegative()), {}};
    if (a.isZero())
        return {b, {}};
    if (b.isZero())
        return {a, {}};

    // With the larger magnitude first, the alignment shift is never negative, the subtraction
    // cannot go below zero, and the result takes a's sign.
    if (magnitudeBelow(a, b))
        std::swap(a, b);
    const Unpacked larger = unpack(a), smaller = unpack(b);
    // Two spare bits on top for the carry, and the smaller operand's lost bits folded into the
    // lowest bit, far below where the sum is rounded.
    const Wide aligned = wide::shiftLeft({0, larger.significand}, 62);
    const Wide other = wide::shiftRightSticky(wide::shiftLeft({0, smaller.significand}, 62),
                                              larger.exponent - smaller.exponent);
    const bool subtract = a.isNegative() != b.isNegative();
    const Wide sum = subtract ? wide::subtract(aligned, other) : wide::add(aligned, other);
    // Exact cancellation gives +0 whatever the operands' signs; roundToExtended does not accept
    // zero.
    if (sum == Wide{})
        return {zero(false), {}};
    // The lost bits are already folded into the sum, so there is no separate sticky part.
    return roundToExtended(a.isNegative(), sum, larger.exponent - 62, false);
}

Rounded<Extended> multiply(Extended a, Extended b) {
    const bool negative = a.isNegative() != b.isNegative();
    if (a.isNaN() || b.isNaN())
        return {propagatedNaN(a, b), {}};
    if (a.isInfinite() || b.isInfinite()) {
        if (a.isZero() || b.isZero())
            return {defaultNaN(), {.invalid = true}};
        return {infinity(negative), {}};
    }
    if (a.isZero() || b.isZero())
        return {zero(negative), {}};
    const Unpacked x = unpack(a), y = unpack(b);
    // The 128-bit product of two 64-bit significands is exact, so rounding happens only once.
    return roundToExtended(negative, wide::multiply(x.significand, y.significand),
                           x.exponent + y.exponent, false);
}

Rounded<Extended> divide(Extended a, Extended b) {
    const bool negative = a.isNegative() != b.isNegative();
    if (a.isNaN() || b.isNaN())
        return {propagatedNaN(a, b), {}};
    // Handled before the zero divisor, so infinity divided by zero gives infinity and raises
    // nothing.
    if (a.isInfinite())
        return b.isInfinite() ? Rounded<Extended>{defaultNaN(), {.invalid = true}}
                              : Rounded<Extended>{infinity(negative), {}};
    if (b.isInfinite())
        return {zero(negative), {}};
    if (b.isZero())
        return a.isZero() ? Rounded<Extended>{defaultNaN(), {.invalid = true}}
                          : Rounded<Extended>{infinity(negative), {.divisionByZero = true}};
    if (a.isZero())
        return {zero(negative), {}};

    // 64 quotient bits, then 64 more from the remainder, then whether anything is left.
    const Unpacked x = unpack(a), y = unpack(b);
    // The shift puts the first quotient between 2^63 and 2^64, so it fills one word exactly
    // without overflowing it. For 1 ÷ 3 the significands are 2^63 and 0xC000000000000000, so the
    // shift is 64 and the first quotient 0xAAAAAAAAAAAAAAAA.
    const int shift = x.significand >= y.significand ? 63 : 64;
    const wide::Division high =
        wide::divide(wide::shiftLeft({0, x.significand}, shift), y.significand);
    // The remainder is smaller than the divisor, so this quotient fits in 64 bits too.
    const wide::Division low = wide::divide({high.remainder, 0}, y.significand);
    return roundToExtended(negative, {high.quotient, low.quotient},
                           x.exponent - y.exponent - shift - 64, low.remainder != 0);
}

Rounded<double> toDouble(Extended x) {
    const std::uint64_t sign = x.isNegative() ? std::uint64_t{1} << 63 : 0;
    const std::uint64_t infiniteExponent = std::uint64_t{0x7FF} << 52;
    // The payload loses its low 11 bits, and the quiet bit is set so that the result cannot turn
    // into an infinity.
    if (x.isNaN())
        return {std::bit_cast<double>(sign | infiniteExponent | std::uint64_t{1} << 51 |
                                      (x.significand() & ~kLeadingBit) >> 11),
                {}};
    if (x.isInfinite())
        return {std::bit_cast<double>(sign | infiniteExponent), {}};
    if (x.isZero())
        return {std::bit_cast<double>(sign), {}};

    const Unpacked u = unpack(x);
    int biased = u.exponent + 63 + 1023; // of the leading bit
    int dropped = 11;                    // of the 64 significand bits, 53 are kept
    // Each step below the normal range drops one more bit: a leading bit worth 2^-1023 gives a
    // biased exponent of 0 and 12 dropped bits.
    if (biased < 1) {
        dropped += 1 - biased;
        biased = 0;
    }
    // These starting values stand when more than 64 bits are dropped: the number is under half the
    // smallest subnormal double and becomes a signed zero.
    std::uint64_t significand = 0;
    bool half = false;
    bool rest = true;
    // A case of its own because shifting a 64-bit value by 64 is undefined. Here the leading bit
    // is worth 2^-1075: exactly that ties to zero, and anything above it rounds up to 2^-1074.
    if (dropped == 64) {
        half = true; // the leading bit
        rest = (u.significand << 1) != 0;
    } else if (dropped < 64) {
        significand = u.significand >> dropped;
        half = ((u.significand >> (dropped - 1)) & 1) != 0;
        rest = (u.significand & ((std::uint64_t{1} << (dropped - 1)) - 1)) != 0;
    }
    if (half && (rest || (significand & 1) != 0)) {
        ++significand;
        // The carry leaves 2^53, one bit too many; halving it loses nothing, as its low bit is 0.
        if (significand == std::uint64_t{1} << 53) {
            significand >>= 1;
            ++biased;
        } else if (biased == 0 && significand == std::uint64_t{1} << 52) {
            biased = 1;
        }
    }
    if (biased >= 0x7FF)
        return {std::bit_cast<double>(sign | infiniteExponent), {.overflow = true}};
    // Masks off the leading bit, which a double does not store; for a subnormal it is already
    // clear.
    const std::uint64_t fraction = significand & ((std::uint64_t{1} << 52) - 1);
    return {std::bit_cast<double>(sign | static_cast<std::uint64_t>(biased) << 52 | fraction), {}};
}

Extended operator-(Extended x) {
    return Extended::fromFields(static_cast<std::uint16_t>(x.signAndExponent() ^ kSignBit),
                                x.significand());
}

bool operator<(Extended a, Extended b) {
    if (a.isNaN() || b.isNaN() || (a.isZero() && b.isZero()))
        return false;
    if (a.isNegative() != b.isNegative())
        return a.isNegative();
    // Among negative numbers the larger magnitude is the lower one, hence the swapped arguments.
    // Infinities compare correctly too, as their exponent field exceeds that of any finite number.
    return a.isNegative() ? magnitudeBelow(b, a) : magnitudeBelow(a, b);
}

} // namespace kelmora
