#pragma once

// The whole calculation as the core did it before its extended arithmetic of its own: long double
// intermediates and the x87 unit's condition flags. Only on x86.

#include "calc/calculation.h"

#include <optional>
#include <string>

namespace kelmora::reference {

// The information box's text or the failure's message; empty where there is no x87 unit.
std::optional<std::u16string> x87Calculation(const EntryTexts& texts, char16_t decimalSeparator);

} // namespace kelmora::reference
