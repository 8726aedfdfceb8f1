#pragma once

// An independent model of the whole command, for the fuzz targets: the grammar of a number
// matched by hand, every extended step done by MPFR's emulation of the format (mpfr_extended.h),
// and the amount written from the double's exact decimal expansion. It shares no code with the
// program.

#include <string>
#include <string_view>

namespace kelmora::reference {

// How a text reads: a double, not a number, or beyond the double range.
struct Reading {
    enum Kind { Number, NotANumber, Overflow } kind = NotANumber;
    double value = 0;
};

Reading readNumber(std::u16string_view text, char16_t separator);

// The amount as the result text shows it: two decimals, or the exponent form from 10^18 up.
std::u16string writeAmount(double value, char16_t separator);

// The coefficient check: Kx below 1.0000000001 held as an extended number.
bool acceptsDemandCoefficient(double kx);

// (Pe × Kx) ÷ (Va × cosφ) with extended intermediates, rounded to a double.
struct Current {
    enum Kind { Value, DivisionByZero, Invalid, Overflow } kind = Value;
    double value = 0;
};

Current workingCurrent(double kx, double cosPhi, double va, double pe);

} // namespace kelmora::reference
