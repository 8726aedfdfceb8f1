/*
 * Gives comparisons one entry point to the arithmetic under test, and turns values and raised
 * conditions into text for failure messages.
 */
#include "tests/calc/reference/arithmetic.h"

#include <cstdio>

namespace kelmora::reference {

Rounded<Extended> apply(Operation operation, Extended a, Extended b) {
    switch (operation) {
    case Operation::add:
        return add(a, b);
    case Operation::multiply:
        return multiply(a, b);
    case Operation::divide:
        return divide(a, b);
    }
    return {};
}

std::string describe(Extended x) {
    // Four digits, a colon, sixteen digits and the terminator take 22 bytes, so 40 leave room.
    char text[40];
    std::snprintf(text, sizeof text, "%04X:%016llX", x.signAndExponent(),
                  static_cast<unsigned long long>(x.significand()));
    return text;
}

std::string describe(const Rounded<Extended>& r) {
    return describe(r.value) + (r.raised.invalid ? " invalid" : "") +
           (r.raised.divisionByZero ? " ÷0" : "") + (r.raised.overflow ? " overflow" : "");
}

} // namespace kelmora::reference
