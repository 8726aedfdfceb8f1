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
std::u16string calculateCurrent(const EntryTexts& texts, char16_t decimalSeparator);

} // namespace kelmora
