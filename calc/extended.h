#pragma once

// Every intermediate result of a calculation is an extended number: a sign, a 64-bit significand
// with an explicit leading bit and a 15-bit exponent (bias 16383), the layout of the x87 unit's
// 80-bit format. The arithmetic is done here in integers so that every processor gives the same
// digits: each result is rounded to nearest, ties to even, at 64 bits; results below the normal
// range become subnormal (gradual underflow) or zero, results beyond the range become infinite.
// Conditions are handed back with the result, never read from the processor.
//
// Worked examples (sign and exponent field, significand):
//   Extended::fromDouble(0.1)              0x3FFB 0xCCCCCCCCCCCCD000  exact: 0.1 as a double
//   Extended::fromInteger(10)              0x4002 0xA000000000000000
//   divide(fromInteger(1), fromInteger(3)) 0x3FFD 0xAAAAAAAAAAAAAAAB  the last bit rounds up
//   add(2^64 − 1, 0.5)                     0x403F 0x8000000000000000  a tie goes to the even 2^64
//   multiply(2^-16382, 0.5)                0x0000 0x4000000000000000  a subnormal, kept exactly
//   multiply(2^-16445, 0.5)                0x0000 0x0000000000000000  the tie to even gives zero
//   multiply(2^16383, 2)                   infinity, overflow
//   divide(1, 0) / divide(0, 0)            infinity, division by zero / NaN, invalid
//   toDouble(2^1024 × (1 − 2^-54))         infinity, overflow: halfway above the largest double
//   toDouble(2^-1022 × (1 − 2^-64))        2^-1022, the smallest normal double: rounding up
//                                          carries out of the subnormals

#include <cassert>
#include <cstdint>

namespace kelmora {

// The conditions an operation raised.
struct Conditions {
    bool invalid = false;        // 0 × ∞, ∞ − ∞, 0 ÷ 0, ∞ ÷ ∞: the result is NaN
    bool divisionByZero = false; // a finite non-zero number divided by zero
    bool overflow = false;       // the rounded result lies beyond the format's range

    friend Conditions operator|(Conditions a, Conditions b) {
        return {a.invalid || b.invalid, a.divisionByZero || b.divisionByZero,
                a.overflow || b.overflow};
    }
    friend bool operator==(Conditions, Conditions) = default;
};

class Extended {
public:
    static constexpr int kExponentBias = 16383;

    constexpr Extended() = default; // +0
    // From the fields as stored: the sign in bit 15 of signAndExponent, the biased exponent in
    // its low 15 bits, the significand with its leading bit. Only the canonical encodings: the
    // leading bit is clear exactly when the exponent is 0 (subnormals and zero).
    static constexpr Extended fromFields(std::uint16_t signAndExponent, std::uint64_t significand) {
        assert(((signAndExponent & 0x7FFF) == 0) == ((significand & kLeadingBit) == 0));
        return Extended(signAndExponent, significand);
    }
    static Extended fromDouble(double value);         // exact
    static Extended fromInteger(std::uint64_t value); // exact

    std::uint16_t signAndExponent() const { return signAndExponent_; }
    std::uint64_t significand() const { return significand_; }
    bool isNegative() const { return (signAndExponent_ & 0x8000) != 0; }
    int biasedExponent() const { return signAndExponent_ & 0x7FFF; }
    bool isInfinite() const { return biasedExponent() == 0x7FFF && significand_ == kLeadingBit; }
    bool isNaN() const { return biasedExponent() == 0x7FFF && significand_ != kLeadingBit; }
    bool isZero() const { return biasedExponent() == 0 && significand_ == 0; }

    static constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;

private:
    constexpr Extended(std::uint16_t signAndExponent, std::uint64_t significand)
        : significand_(significand), signAndExponent_(signAndExponent) {}

    std::uint64_t significand_ = 0;
    std::uint16_t signAndExponent_ = 0;
};

// A rounded result and the conditions raised on the way.
template <typename Number> struct Rounded {
    Number value;
    Conditions raised;
};

Rounded<Extended> add(Extended a, Extended b);
Rounded<Extended> multiply(Extended a, Extended b);
Rounded<Extended> divide(Extended a, Extended b);
// Rounds to the nearest double, ties to even; too small becomes a subnormal double or zero.
Rounded<double> toDouble(Extended x);

// Exact: flips the sign, of a zero too.
Extended operator-(Extended x);
// Ordered comparison: −0 equals +0, and nothing is below or above NaN.
bool operator<(Extended a, Extended b);

} // namespace kelmora
