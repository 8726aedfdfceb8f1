#include "tests/reference/mpfr_extended.h"

namespace kelmora::reference {

namespace {

// An MPFR number is m × 2^e with 1/2 ≤ m < 1, so the smallest subnormal 2^-16445 has e = -16444
// (one above it, so that mpfr_subnormalize rounds to its bits) and the largest finite value has
// e = 16384.
constexpr mpfr_prec_t kPrecision = 64;
constexpr mpfr_exp_t kEmin = -16444;
constexpr mpfr_exp_t kEmax = 16384;

} // namespace

MpfrExtended::MpfrExtended() {
    mpfr_init2(x_, kPrecision);
    mpfr_set_zero(x_, 1);
}

MpfrExtended::MpfrExtended(double value) : MpfrExtended() {
    mpfr_set_d(x_, value, MPFR_RNDN);
}

MpfrExtended::~MpfrExtended() {
    mpfr_clear(x_);
}

double MpfrExtended::toDouble() const {
    return mpfr_get_d(x_, MPFR_RNDN);
}

void MpfrExtended::enterExtendedRange() {
    mpfr_set_emin(kEmin);
    mpfr_set_emax(kEmax);
}

void MpfrExtended::roundIntoRange(int ternary) {
    mpfr_subnormalize(x_, ternary, MPFR_RNDN);
    mpfr_set_emin(mpfr_get_emin_min());
    mpfr_set_emax(mpfr_get_emax_max());
}

} // namespace kelmora::reference
