#pragma once

// Extended numbers in tests: made from their fields or as a power of two, and shown as their
// fields in hexadecimal ("3FFF:8000000000000000") with the conditions raised, so that two results
// compare bit for bit.

#include "calc/extended.h"

#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace kelmora::test {

inline Extended fields(std::uint16_t signAndExponent, std::uint64_t significand) {
    return Extended::fromFields(signAndExponent, significand);
}

// 2^exponent, subnormal below 2^-16382.
inline Extended powerOfTwo(int exponent, bool negative = false) {
    constexpr int kBias = Extended::kExponentBias;
    const std::uint16_t sign = negative ? 0x8000 : 0;
    if (exponent >= 1 - kBias)
        return fields(static_cast<std::uint16_t>(sign | (exponent + kBias)), Extended::kLeadingBit);
    return fields(sign, std::uint64_t{1} << (exponent + kBias + 62));
}

// Doubles whose conversion to the extended format is worth checking: zeros, the ends of the
// range, subnormals, infinities and a few ordinary values.
inline constexpr double kDoublesToExtend[] = {0.0,
                                              -0.0,
                                              1.0,
                                              0.1,
                                              -2.5,
                                              DBL_MAX,
                                              DBL_MIN,
                                              4.9406564584124654e-324,
                                              2.2250738585072009e-308,
                                              std::numeric_limits<double>::infinity(),
                                              -std::numeric_limits<double>::infinity(),
                                              658.1793};

inline std::string describe(Extended x) {
    char text[40];
    std::snprintf(text, sizeof text, "%04X:%016llX", x.signAndExponent(),
                  static_cast<unsigned long long>(x.significand()));
    return text;
}

inline std::string describe(const Rounded<Extended>& r) {
    return describe(r.value) + (r.raised.invalid ? " invalid" : "") +
           (r.raised.divisionByZero ? " ÷0" : "") + (r.raised.overflow ? " overflow" : "");
}

} // namespace kelmora::test
