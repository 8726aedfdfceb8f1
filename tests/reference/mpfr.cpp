// The extended arithmetic on extended numbers given by their fields, by MPFR's emulation of the
// format.

#include "tests/reference/arithmetic.h"
#include "tests/reference/mpfr_extended.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace kelmora::reference {

namespace {

// A significand is passed as uintmax_t, which has 64 bits on every processor; unsigned long has
// only 32 on the 32-bit ones.
static_assert(sizeof(std::uintmax_t) == 8, "a significand is passed as uintmax_t");

// Exact: MPFR's widest exponent range holds every 64-bit significand and exponent.
void set(mpfr_ptr target, Extended x) {
    const int sign = x.isNegative() ? -1 : 1;
    if (x.isNaN()) {
        mpfr_set_nan(target);
    } else if (x.isInfinite()) {
        mpfr_set_inf(target, sign);
    } else if (x.isZero()) {
        mpfr_set_zero(target, sign);
    } else {
        // The significand counts units of its lowest bit, 63 places below the leading one: 1.0 has
        // biased exponent kExponentBias and significand 2^63, giving 2^63 × 2^-63. A biased
        // exponent of 0 uses the same unit as 1.
        const long exponent =
            (x.biasedExponent() == 0 ? 1 : x.biasedExponent()) - Extended::kExponentBias - 63;
        mpfr_set_uj_2exp(target, x.significand(), exponent, MPFR_RNDN);
        if (sign < 0)
            mpfr_neg(target, target, MPFR_RNDN);
    }
}

Extended get(mpfr_srcptr x) {
    const std::uint16_t sign = mpfr_signbit(x) ? 0x8000 : 0;
    // One fixed pattern stands for any NaN, as sameOutcome does not compare the bits of extended
    // NaNs.
    if (mpfr_nan_p(x))
        return Extended::fromFields(0xFFFF, 0xC000000000000000);
    if (mpfr_inf_p(x))
        return Extended::fromFields(sign | 0x7FFF, Extended::kLeadingBit);
    if (mpfr_zero_p(x))
        return Extended::fromFields(sign, 0);
    // MPFR's exponent belongs to a fraction from 1/2 up to 1, hence the minus one: 1.0 has MPFR
    // exponent 1 and gets kExponentBias. A result below 1 marks a subnormal, stored with field 0
    // but with the unit of field 1.
    const long biased = mpfr_get_exp(x) - 1 + Extended::kExponentBias;
    const long unitExponent = (biased < 1 ? 1 : biased) - Extended::kExponentBias - 63;
    MpfrExtended scaled;
    mpfr_abs(scaled.get(), x, MPFR_RNDN);
    // This leaves a whole number, as apply has already rounded x to this unit. The smallest
    // subnormal, 2^-16445, becomes 1.
    mpfr_mul_2si(scaled.get(), scaled.get(), -unitExponent, MPFR_RNDN);
    return Extended::fromFields(static_cast<std::uint16_t>(sign | (biased < 1 ? 0 : biased)),
                                mpfr_get_uj(scaled.get(), MPFR_RNDN));
}

} // namespace

Rounded<Extended> mpfr(Operation operation, Extended a, Extended b) {
    MpfrExtended x, y, result;
    set(x.get(), a);
    set(y.get(), b);
    // Cleared after the operands are set, so that the flags tell of the operation alone.
    mpfr_clear_flags();
    result.apply([&](mpfr_ptr r) {
        switch (operation) {
        case Operation::add:
            return mpfr_add(r, x.get(), y.get(), MPFR_RNDN);
        case Operation::multiply:
            return mpfr_mul(r, x.get(), y.get(), MPFR_RNDN);
        case Operation::divide:
            return mpfr_div(r, x.get(), y.get(), MPFR_RNDN);
        }
        return 0;
    });
    // Read before get makes MPFR calls of its own. Operands are never NaN, so the NaN flag means
    // an invalid operation such as 0 ÷ 0.
    const Conditions raised{mpfr_nanflag_p() != 0, mpfr_divby0_p() != 0, mpfr_overflow_p() != 0};
    return {get(result.get()), raised};
}

Rounded<double> mpfrToDouble(Extended value) {
    MpfrExtended x;
    set(x.get(), value);
    const double rounded = x.toDouble();
    // An infinite operand stays infinite without a condition; only a finite one that becomes
    // infinite has overflowed.
    return {rounded, {false, false, std::isinf(rounded) && !value.isInfinite()}};
}

bool sameOutcome(const Rounded<Extended>& a, const Rounded<Extended>& b) {
    if (a.raised != b.raised)
        return false;
    if (a.value.isNaN() || b.value.isNaN())
        return a.value.isNaN() && b.value.isNaN();
    // Comparing fields instead of values keeps +0 and -0 apart.
    return a.value.signAndExponent() == b.value.signAndExponent() &&
           a.value.significand() == b.value.significand();
}

bool sameOutcome(const Rounded<double>& a, const Rounded<double>& b) {
    return a.raised == b.raised &&
           std::bit_cast<std::uint64_t>(a.value) == std::bit_cast<std::uint64_t>(b.value);
}

} // namespace kelmora::reference
