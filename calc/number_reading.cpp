#include "number_reading.h"

#include "extended.h"
#include "failure.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kelmora {

namespace {

// The extended numbers nearest to the powers of ten (significand, biased exponent); a scale
// factor is the product of at most one entry from each table.
struct Power {
    std::uint64_t significand;
    std::uint16_t exponent;
    constexpr Extended value() const { return Extended::fromFields(exponent, significand); }
};
// 10^0 … 10^31
constexpr Power kPowersUpTo31[32] = {
    {0x8000000000000000, 0x3FFF}, {0xA000000000000000, 0x4002}, {0xC800000000000000, 0x4005},
    {0xFA00000000000000, 0x4008}, {0x9C40000000000000, 0x400C}, {0xC350000000000000, 0x400F},
    {0xF424000000000000, 0x4012}, {0x9896800000000000, 0x4016}, {0xBEBC200000000000, 0x4019},
    {0xEE6B280000000000, 0x401C}, {0x9502F90000000000, 0x4020}, {0xBA43B74000000000, 0x4023},
    {0xE8D4A51000000000, 0x4026}, {0x9184E72A00000000, 0x402A}, {0xB5E620F480000000, 0x402D},
    {0xE35FA931A0000000, 0x4030}, {0x8E1BC9BF04000000, 0x4034}, {0xB1A2BC2EC5000000, 0x4037},
    {0xDE0B6B3A76400000, 0x403A}, {0x8AC7230489E80000, 0x403E}, {0xAD78EBC5AC620000, 0x4041},
    {0xD8D726B7177A8000, 0x4044}, {0x878678326EAC9000, 0x4048}, {0xA968163F0A57B400, 0x404B},
    {0xD3C21BCECCEDA100, 0x404E}, {0x84595161401484A0, 0x4052}, {0xA56FA5B99019A5C8, 0x4055},
    {0xCECB8F27F4200F3A, 0x4058}, {0x813F3978F8940984, 0x405C}, {0xA18F07D736B90BE5, 0x405F},
    {0xC9F2C9CD04674EDF, 0x4062}, {0xFC6F7C4045812296, 0x4065},
};
// 10^0, 10^32 … 10^480
constexpr Power kPowersOf32[16] = {
    {0x8000000000000000, 0x3FFF}, {0x9DC5ADA82B70B59E, 0x4069}, {0xC2781F49FFCFA6D5, 0x40D3},
    {0xEFB3AB16C59B14A3, 0x413D}, {0x93BA47C980E98CE0, 0x41A8}, {0xB616A12B7FE617AA, 0x4212},
    {0xE070F78D3927556B, 0x427C}, {0x8A5296FFE33CC930, 0x42E7}, {0xAA7EEBFB9DF9DE8E, 0x4351},
    {0xD226FC195C6A2F8C, 0x43BB}, {0x81842F29F2CCE376, 0x4426}, {0x9FA42700DB900AD2, 0x4490},
    {0xC4C5E310AEF8AA17, 0x44FA}, {0xF28A9C07E9B09C59, 0x4564}, {0x957A4AE1EBF7F3D4, 0x45CF},
    {0xB83ED8DC0795A262, 0x4639},
};
// 10^0, 10^512 … 10^4608
constexpr Power kPowersOf512[10] = {
    {0x8000000000000000, 0x3FFF}, {0xE319A0AEA60E91C7, 0x46A3}, {0xC976758681750C17, 0x4D48},
    {0xB2B8353B3993A7E4, 0x53ED}, {0x9E8B3B5DC53D5DE5, 0x5A92}, {0x8CA554C020A1F0A6, 0x6137},
    {0xF9895D25D88B5A8B, 0x67DB}, {0xDD5DC8A2BF27F3F8, 0x6E80}, {0xC46052028A20979B, 0x7525},
    {0xAE3511626ED559F0, 0x7BCA},
};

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
