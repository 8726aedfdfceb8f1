#include "number_reading.h"

#include "extended.h"
#include "failure.h"
#include "powers_of_ten.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>

namespace kelmora {

namespace {

// From this power down the value is taken as zero.
constexpr long long kSmallestPower = -5120;
// The exponent takes no further digit once it has reached this.
constexpr int kExponentDigitLimit = 500;
// So the largest power a text can ask for: its last digit is taken from just below the limit.
constexpr long long kLargestPower = (kExponentDigitLimit - 1) * 10 + 9;

// The last table holds every multiple of 512 that a power scaled at all can need, no more.
static_assert(std::size(kPowersOf512) ==
              static_cast<std::size_t>(std::max(kLargestPower, -kSmallestPower - 1) / 512 + 1));

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// value × 10^power in at most three roundings; an infinite result means it overflowed.
Extended scale(Extended value, long long power) {
    if (power <= kSmallestPower)
        return Extended();
    const auto magnitude = static_cast<std::size_t>(power < 0 ? -power : power);
    const std::size_t indices[] = {magnitude % 32, (magnitude / 32) % 16, magnitude / 512};
    const Power* const tables[] = {kPowersUpTo31, kPowersOf32, kPowersOf512};
    for (std::size_t step = 0; step < 3; ++step) {
        if (indices[step] == 0) // 10^0: exact either way, so skipped
            continue;
        const Extended factor = tables[step][indices[step]].value();
        value = (power > 0 ? multiply(value, factor) : divide(value, factor)).value;
    }
    return value;
}

// The value of a text that matches the grammar, or nullopt when it does not or the extended
// range overflows.
std::optional<Extended> readExtended(std::u16string_view text, char16_t separator) {
    std::size_t at = 0;
    const std::size_t end = text.size();
    auto skipSpaces = [&] {
        while (at < end && text[at] == u' ')
            ++at;
    };

    skipSpaces();
    bool negative = false;
    if (at < end && (text[at] == u'+' || text[at] == u'-'))
        negative = text[at++] == u'-';

    // While value × 10 + digit stays below 2^64 every step is exact, so the digits gather in
    // an integer first; the extended steps round from there on.
    constexpr std::uint64_t kExactBelow = (UINT64_MAX - 9) / 10;
    const Extended ten = Extended::fromInteger(10);
    std::uint64_t whole = 0;
    bool exact = true;
    Extended value;
    long long fractionDigits = 0;
    bool tookMantissa = false;
    auto takeDigits = [&](bool afterSeparator) {
        for (; at < end && isDigit(text[at]); ++at) {
            const auto digit = static_cast<std::uint64_t>(text[at] - u'0');
            if (exact && whole <= kExactBelow) {
                whole = whole * 10 + digit;
            } else {
                if (exact)
                    value = Extended::fromInteger(whole);
                exact = false;
                value = add(multiply(value, ten).value, Extended::fromInteger(digit)).value;
            }
            fractionDigits += afterSeparator;
            tookMantissa = true;
        }
    };
    takeDigits(false);
    if (at < end && text[at] == separator) {
        ++at;
        tookMantissa = true;
        takeDigits(true);
    }
    if (!tookMantissa)
        return std::nullopt;
    if (exact)
        value = Extended::fromInteger(whole);

    long long exponent = 0;
    if (at < end && (text[at] == u'E' || text[at] == u'e')) {
        ++at;
        bool negativeExponent = false;
        if (at < end && (text[at] == u'+' || text[at] == u'-'))
            negativeExponent = text[at++] == u'-';
        for (; at < end && isDigit(text[at]) && exponent < kExponentDigitLimit; ++at)
            exponent = exponent * 10 + (text[at] - u'0');
        if (negativeExponent)
            exponent = -exponent;
    }

    skipSpaces();
    if (at != end || value.isInfinite())
        return std::nullopt;

    value = scale(value, exponent - fractionDigits);
    if (value.isInfinite())
        return std::nullopt;
    return negative ? -value : value;
}

} // namespace

double readNumber(std::u16string_view text, char16_t decimalSeparator) {
    const std::optional<Extended> value = readExtended(text, decimalSeparator);
    if (!value)
        throw failures::notANumber(text);
    const Rounded<double> stored = toDouble(*value);
    if (stored.raised.overflow)
        throw failures::overflow();
    return stored.value;
}

} // namespace kelmora
