#pragma once

#include <string_view>

namespace kelmora {

// Reads an entry's whole text as a number, with the given decimal separator.
// Accepted: spaces, an optional sign, digits with at most one separator (at least one of the
// two present), an optional exponent ("E" or "e", optional sign, digits), spaces.
// Throws the "not a valid floating point value" failure for any other text, and the overflow
// failure for a number beyond the double range.
//
// Worked examples (separator "."):
//   "  12.5  "       12.5      spaces around the number are skipped
//   "+.5"            0.5
//   "- 5"            not a number: no space between the sign and the digits
//   "."              0         a lone separator is a number
//   "1E"             1         an exponent marker without digits means 10^0
//   "1e0000000005"   100000    the exponent stays below 500, so every digit is taken
//   "1e-400"         0         too small for a double: silently zero
//   "5e125"          4.9999999999999996e+125   10^125 is 10^29 × 10^96, applied smallest first;
//                              the other order rounds to 5.0000000000000004e+125
//   "1e5000"         not a number: 500 is reached and the last digit is left over
//   "0,9"            not a number with the separator "."
//   "1e500"          the overflow failure: beyond the double range, not "not a number"
double readNumber(std::u16string_view text, char16_t decimalSeparator);

} // namespace kelmora
