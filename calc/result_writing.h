#pragma once

#include <string>

namespace kelmora {

// Writes a value with two decimals and the given decimal separator, as in "30.39": rounded half
// away from zero on its 18 significant digits, never "-0.00", no thousands separators; from
// 10^18 up in the short exponent form, as in "5E19".
std::u16string writeAmount(double value, char16_t decimalSeparator);

// The result text shown to the user, "计算电流为：30.39（A）！".
std::u16string currentMessage(double current, char16_t decimalSeparator);

} // namespace kelmora
