#include "calc/number_reading.h"

#include "calc/extended.h"
#include "calc/failure.h"
#include "calc/powers_of_ten.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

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

// The power tables' reach: a power's magnitude splits into one index per table, and every power
// applied (from the largest exponent taken down to just above kSmallestPower) finds its entries.
constexpr long long kLargestExponent = 10LL * kExponentDigitLimit - 1; // 499, then one digit
constexpr long long kTablesReach = 512LL * static_cast<long long>(std::size(kPowersOf512));
static_assert(std::size(kPowersUpTo31) == 32 && 32 * std::size(kPowersOf32) == 512,
              "the first two tables cover every magnitude below 512");
static_assert(kLargestExponent < kTablesReach, "the largest power finds its 512s entry");
static_assert(-kSmallestPower <= kTablesReach, "so does the smallest power not taken as zero");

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

// A text that matches the grammar, in its parts: the sign, the digits on either side of the
// separator, and the exponent as its digits were taken.
struct NumberParts {
    bool negative = false;
    std::u16string_view wholeDigits;
    std::u16string_view fractionDigits;
    long long exponent = 0;
};

// The text's parts, or nullopt when it does not match the grammar. Examples (separator "."):
//   " -12.5e3 "      negative, digits "12" and "5", exponent 3
//   "."              no digits either side, exponent 0
//   "1e0000000005"   digits "1" and none, exponent 5
//   "1e5000"         nullopt: the exponent takes "500", and "0" is left over
std::optional<NumberParts> scanNumber(std::u16string_view text, char16_t separator) {
    std::size_t at = 0;
    const std::size_t end = text.size();
    auto skipSpaces = [&] {
        while (at < end && text[at] == u' ')
            ++at;
    };
    auto takeSign = [&] {
        const bool negative = at < end && text[at] == u'-';
        if (at < end && (text[at] == u'+' || text[at] == u'-'))
            ++at;
        return negative;
    };
    auto takeDigits = [&] {
        const std::size_t from = at;
        while (at < end && isDigit(text[at]))
            ++at;
        return text.substr(from, at - from);
    };

    NumberParts parts;
    skipSpaces();
    parts.negative = takeSign();
    parts.wholeDigits = takeDigits();
    const bool separated = at < end && text[at] == separator;
    if (separated) {
        ++at;
        parts.fractionDigits = takeDigits();
    }
    if (parts.wholeDigits.empty() && !separated)
        return std::nullopt;

    if (at < end && (text[at] == u'E' || text[at] == u'e')) {
        ++at;
        const bool negativeExponent = takeSign();
        for (; at < end && isDigit(text[at]) && parts.exponent < kExponentDigitLimit; ++at)
            parts.exponent = parts.exponent * 10 + (text[at] - u'0');
        if (negativeExponent)
            parts.exponent = -parts.exponent;
    }

    skipSpaces();
    if (at != end)
        return std::nullopt;
    return parts;
}

// The digits as a whole number: gathered in an integer while value × 10 + digit stays below
// 2^64, where every step is exact, then in extended steps, which round from there on.
Extended significand(std::u16string_view wholeDigits, std::u16string_view fractionDigits) {
    constexpr std::uint64_t kExactBelow = (UINT64_MAX - 9) / 10;
    static_assert(UINT64_MAX - kExactBelow * 10 >= 9 && UINT64_MAX - (kExactBelow + 1) * 10 < 9,
                  "the largest whole that takes any digit without wrapping");
    const Extended ten = Extended::fromInteger(10);
    std::uint64_t whole = 0;
    bool exact = true;
    Extended value;
    for (const std::u16string_view digits : {wholeDigits, fractionDigits}) {
        for (const char16_t character : digits) {
            const auto digit = static_cast<std::uint64_t>(character - u'0');
            if (exact && whole <= kExactBelow) {
                whole = whole * 10 + digit;
                continue;
            }
            if (exact)
                value = Extended::fromInteger(whole);
            exact = false;
            value = add(multiply(value, ten).value, Extended::fromInteger(digit)).value;
        }
    }
    return exact ? Extended::fromInteger(whole) : value;
}

// The value of a number's parts, or nullopt when the extended range overflows.
std::optional<Extended> computeValue(const NumberParts& parts) {
    Extended value = significand(parts.wholeDigits, parts.fractionDigits);
    if (value.isInfinite())
        return std::nullopt;
    value = scale(value, parts.exponent - static_cast<long long>(parts.fractionDigits.size()));
    if (value.isInfinite())
        return std::nullopt;
    return parts.negative ? -value : value;
}

// The value of a text that matches the grammar, or nullopt when it does not or the extended
// range overflows: its parts scanned first, then the value computed from them.
std::optional<Extended> readExtended(std::u16string_view text, char16_t separator) {
    const std::optional<NumberParts> parts = scanNumber(text, separator);
    return parts ? computeValue(*parts) : std::nullopt;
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
