#include "number_reading.h"

#include "extended.h"
#include "failure.h"
#include "powers_of_ten.h"

#include <cstddef>
#include <optional>

namespace kelmora {

namespace {

// From this power down the value is taken as zero.
constexpr long long kSmallestPower = -5120;
// The exponent takes no further digit once it has reached this.
constexpr int kExponentDigitLimit = 500;

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// value × 10^power in at most three roundings; an infinite result means it overflowed.
Extended scale(Extended value, long long power) {
    if (power <= kSmallestPower)
        return Extended();
    const auto magnitude = static_cast<std::size_t>(power < 0 ? -power : power);
    const Power factors[] = {kPowersUpTo31[magnitude % 32], kPowersOf32[(magnitude / 32) % 16],
                             kPowersOf512[magnitude / 512]};
    for (const Power& factor : factors)
        value = (power > 0 ? multiply(value, factor.value()) : divide(value, factor.value())).value;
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

    const Extended ten = Extended::fromInteger(10);
    Extended value;
    long long fractionDigits = 0;
    bool tookMantissa = false;
    auto takeDigits = [&](bool afterSeparator) {
        for (; at < end && isDigit(text[at]); ++at) {
            value = add(multiply(value, ten).value, Extended::fromInteger(text[at] - u'0')).value;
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
