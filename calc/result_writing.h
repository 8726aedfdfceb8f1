#pragma once

#include <string>

namespace kelmora {

// Writes a value with two decimals and the given decimal separator, as in "30.39": rounded half
// away from zero on its 18 significant digits, never "-0.00", no thousands separators; from
// 10^18 up in the short exponent form, as in "5E19".
//
// Worked examples (separator "."):
//   30.391625839698         "30.39"
//   0.125                   "0.13"    a half at the third decimal goes away from zero
//   9.995                   "9.99"    the double lies just below 9.995
//   9.999                   "10.00"   the carry runs into a new digit
//   -0.004                  "0.00"    never "-0.00"
//   0.0009                  "0.00"    below 0.001 no digit is kept
//   1000000000000000.125    "1000000000000000.12"  a tie at the 18th digit goes to the even one
//   5e19                    "5E19"
//   1234567890123456789     "1.23456789012345677E18"
//   0.5 with separator ","  "0,50"
std::u16string writeAmount(double value, char16_t decimalSeparator);

// The result text shown to the user, "计算电流为：30.39（A）！".
std::u16string currentMessage(double current, char16_t decimalSeparator);

} // namespace kelmora
