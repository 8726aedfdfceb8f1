#include "number_reading.h"

#include "extended.h"
#include "failure.h"

#include <cstdlib>
#include <optional>

namespace kelmora {

namespace {

// Extended values nearest to the powers of ten; a scale factor is the product of at most one
// entry from each table.
constexpr long double kPowersUpTo31[32] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,
                                           1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L,
                                           1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L,
                                           1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};
constexpr long double kPowersOf32[16] = {1e0L,   1e32L,  1e64L,  1e96L,  1e128L, 1e160L,
                                         1e192L, 1e224L, 1e256L, 1e288L, 1e320L, 1e352L,
                                         1e384L, 1e416L, 1e448L, 1e480L};
constexpr long double kPowersOf512[10] = {1e0L,    1e512L,  1e1024L, 1e1536L, 1e2048L,
                                          1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L};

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
        return Extended(0.0L);
    const long long magnitude = std::llabs(power);
    const long double factors[] = {kPowersUpTo31[magnitude % 32],
                                   kPowersOf32[(magnitude / 32) % 16],
                                   kPowersOf512[magnitude / 512]};
    for (long double factor : factors)
        value = power > 0 ? value * Extended(factor) : value / Extended(factor);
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

    const Extended ten(10.0L);
    Extended value;
    long long fractionDigits = 0;
    bool tookMantissa = false;
    auto takeDigits = [&](bool afterSeparator) {
        for (; at < end && isDigit(text[at]); ++at) {
            value = value * ten + Extended(text[at] - u'0');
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
    clearConditions(); // reading is silent: its trouble is reported through the result
    if (!value)
        throw failures::notANumber(text);
    const double stored = value->toDouble();
    throwOnConditions();
    return stored;
}

} // namespace kelmora
