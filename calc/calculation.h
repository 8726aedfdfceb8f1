#pragma once

#include <string>
#include <string_view>

namespace kelmora {

// The texts of the four entries, as typed.
struct EntryTexts {
    std::u16string_view demandCoefficient; // Kx
    std::u16string_view powerFactor;       // cosφ
    std::u16string_view voltage;           // Va
    std::u16string_view ratedPower;        // Pe
};

// The text shown when the demand coefficient is refused.
inline constexpr std::u16string_view kDataProblemMessage = u"数据有问题！";

// The whole current calculation on the entries' texts: reads all four in order, refuses a
// demand coefficient of 1.0000000001 or more, computes the current and writes it. Returns the
// text of the information box; throws Failure for a text that is not a number and for failing
// arithmetic.
//
// Worked examples (Kx, cosφ, Va, Pe → the box's text or the failure's message):
//   0.9, 0.9, 658.1793, 20000   "计算电流为：30.39（A）！"
//   -0.5, 0.9, 658.1793, 20000  "计算电流为：-16.88（A）！"   a negative coefficient is not refused
//   1, 1, -1000, 4              "计算电流为：0.00（A）！"     no minus sign on a zero
//   0.5, 1, 1, 1e20             "计算电流为：5E19（A）！"
//   1.0000000001, 1, 1, 1       "数据有问题！"
//   5, 0.9, 658.1793, "20 kW"   "'20 kW' is not a valid floating point value": all four are read
//                               before the coefficient is checked
//   0.9, 0.9, 0, 20000          "Floating point division by zero"
//   0.9, 0.9, 0, 0              "Invalid floating point operation"
//   0.9, 0.9, 658.1793, 1e500   "Floating point overflow"
std::u16string calculateCurrent(const EntryTexts& texts, char16_t decimalSeparator);

} // namespace kelmora
