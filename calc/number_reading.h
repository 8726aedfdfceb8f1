#pragma once

#include <string_view>

namespace kelmora {

// Reads an entry's whole text as a number, with the given decimal separator.
// Accepted: spaces, an optional sign, digits with at most one separator (at least one of the
// two present), an optional exponent ("E" or "e", optional sign, digits), spaces.
// Throws the "not a valid floating point value" failure for any other text, and the overflow
// failure for a number beyond the double range. Leaves no floating-point flag raised.
double readNumber(std::u16string_view text, char16_t decimalSeparator);

} // namespace kelmora
