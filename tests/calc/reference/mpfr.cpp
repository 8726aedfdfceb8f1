// GNU MPFR as a reference: 64-bit precision, the extended exponent range, and subnormals by
// mpfr_subnormalize. An MPFR number is m × 2^e with 1/2 ≤ m < 1, so the smallest subnormal
// 2^-16445 has e = -16444 and the largest finite value has e = 16384.

#include "arithmetic.h"

#include <bit>
#include <cstdint> // before mpfr.h, which then declares its uintmax_t functions
#include <gmp.h>
#include <mpfr.h>

namespace kelmora::reference {

namespace {

// A significand is passed as uintmax_t, which has 64 bits on every processor; unsigned long has
// only 32 on the 32-bit ones.
static_assert(sizeof(std::uintmax_t) == 8, "a significand is passed as uintmax_t");

constexpr mpfr_exp_t kExtendedMin = -16444, kExtendedMax = 16384;
constexpr mpfr_exp_t kDoubleMin = -1073, kDoubleMax = 1024;

class Number {
public:
    explicit Number(mpfr_prec_t precision = 64) { mpfr_init2(value_, precision); }
    ~Number() { mpfr_clear(value_); }
    Number(const Number&) = delete;
    Number& operator=(const Number&) = delete;
    mpfr_ptr get() { return value_; }

private:
    mpfr_t value_;
};

// Exact: MPFR's exponent range is wide enough for every 64-bit significand and exponent.
void set(mpfr_ptr target, Extended x) {
    const int sign = x.isNegative() ? -1 : 1;
    if (x.isNaN()) {
        mpfr_set_nan(target);
    } else if (x.isInfinite()) {
        mpfr_set_inf(target, sign);
    } else if (x.isZero()) {
        mpfr_set_zero(target, sign);
    } else {
        const long exponent =
            (x.biasedExponent() == 0 ? 1 : x.biasedExponent()) - Extended::kExponentBias - 63;
        mpfr_set_uj_2exp(target, x.significand(), exponent, MPFR_RNDN);
        if (sign < 0)
            mpfr_neg(target, target, MPFR_RNDN);
    }
}

Extended get(mpfr_ptr x) {
    const std::uint16_t sign = mpfr_signbit(x) ? 0x8000 : 0;
    if (mpfr_nan_p(x))
        return Extended::fromFields(0xFFFF, 0xC000000000000000);
    if (mpfr_inf_p(x))
        return Extended::fromFields(sign | 0x7FFF, Extended::kLeadingBit);
    if (mpfr_zero_p(x))
        return Extended::fromFields(sign, 0);
    const long biased = mpfr_get_exp(x) - 1 + Extended::kExponentBias;
    const long unitExponent = (biased < 1 ? 1 : biased) - Extended::kExponentBias - 63;
    Number scaled;
    mpfr_abs(scaled.get(), x, MPFR_RNDN);
    mpfr_mul_2si(scaled.get(), scaled.get(), -unitExponent, MPFR_RNDN);
    return Extended::fromFields(static_cast<std::uint16_t>(sign | (biased < 1 ? 0 : biased)),
                                mpfr_get_uj(scaled.get(), MPFR_RNDN));
}

Conditions flags() {
    return {mpfr_nanflag_p() != 0, mpfr_divby0_p() != 0, mpfr_overflow_p() != 0};
}

// Rounds into a range: the result of an operation already rounded to the precision.
int fitRange(mpfr_ptr x, int ternary, mpfr_exp_t min, mpfr_exp_t max) {
    mpfr_set_emin(min);
    mpfr_set_emax(max);
    ternary = mpfr_check_range(x, ternary, MPFR_RNDN);
    return mpfr_subnormalize(x, ternary, MPFR_RNDN);
}

void wideRange() {
    mpfr_set_emin(mpfr_get_emin_min());
    mpfr_set_emax(mpfr_get_emax_max());
}

} // namespace

Rounded<Extended> mpfr(Operation operation, Extended a, Extended b) {
    wideRange();
    Number x, y, result;
    set(x.get(), a);
    set(y.get(), b);
    mpfr_set_emin(kExtendedMin);
    mpfr_set_emax(kExtendedMax);
    mpfr_clear_flags();
    int ternary = 0;
    switch (operation) {
    case Operation::add:
        ternary = mpfr_add(result.get(), x.get(), y.get(), MPFR_RNDN);
        break;
    case Operation::multiply:
        ternary = mpfr_mul(result.get(), x.get(), y.get(), MPFR_RNDN);
        break;
    case Operation::divide:
        ternary = mpfr_div(result.get(), x.get(), y.get(), MPFR_RNDN);
        break;
    }
    fitRange(result.get(), ternary, kExtendedMin, kExtendedMax);
    const Conditions raised = flags();
    wideRange();
    return {get(result.get()), raised};
}

Rounded<double> mpfrToDouble(Extended value) {
    wideRange();
    Number x, result(53);
    set(x.get(), value);
    mpfr_clear_flags();
    const int ternary = mpfr_set(result.get(), x.get(), MPFR_RNDN);
    fitRange(result.get(), ternary, kDoubleMin, kDoubleMax);
    const Conditions raised = flags();
    const double rounded = mpfr_get_d(result.get(), MPFR_RNDN); // exact now
    wideRange();
    return {rounded, {false, false, raised.overflow}};
}

bool sameOutcome(const Rounded<Extended>& a, const Rounded<Extended>& b) {
    if (a.raised != b.raised)
        return false;
    if (a.value.isNaN() || b.value.isNaN())
        return a.value.isNaN() && b.value.isNaN();
    return a.value.signAndExponent() == b.value.signAndExponent() &&
           a.value.significand() == b.value.significand();
}

bool sameOutcome(const Rounded<double>& a, const Rounded<double>& b) {
    return a.raised == b.raised &&
           std::bit_cast<std::uint64_t>(a.value) == std::bit_cast<std::uint64_t>(b.value);
}

} // namespace kelmora::reference
