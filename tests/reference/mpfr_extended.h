#pragma once

// The extended format emulated by GNU MPFR, the one emulation every reference of ours uses: a
// 64-bit significand, the extended exponent range with its subnormals (gradual underflow by
// mpfr_subnormalize), round to nearest. It shares no code with the program.

#include <cstdint> // before mpfr.h, which then declares its uintmax_t functions
#include <mpfr.h>

namespace kelmora::reference {

class MpfrExtended {
public:
    MpfrExtended();                      // +0
    explicit MpfrExtended(double value); // exact
    MpfrExtended(const MpfrExtended&) = delete;
    MpfrExtended& operator=(const MpfrExtended&) = delete;
    ~MpfrExtended();

    mpfr_ptr get() { return x_; }
    mpfr_srcptr get() const { return x_; }

    // Applies one MPFR operation on this number, `operation(x)` returning MPFR's ternary value,
    // rounded once into the extended format. MPFR's flags tell what it raised. Outside, MPFR's
    // widest exponent range holds, in which every extended number is exact.
    template <typename Operation> void apply(Operation operation) {
        enterExtendedRange();
        roundIntoRange(operation(x_));
    }

    // The nearest double, rounded once (subnormals too); infinite beyond the double range.
    double toDouble() const;

private:
    static void enterExtendedRange();
    void roundIntoRange(int ternary);

    mpfr_t x_;
};

} // namespace kelmora::reference
