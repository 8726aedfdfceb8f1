// The former core's arithmetic on the x87 unit (number reading, the check and the current), kept
// verbatim as the reference the extended arithmetic of our own answers to: do not tidy it
// towards today's core, or it stops being an independent witness. Only the writing of the result
// is the program's, since writing a double is the same on every processor.

#include "tests/reference/x87_calculation.h"

#if defined(__x86_64__) || defined(__i386__)

#include "calc/failure.h"
#include "calc/result_writing.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace kelmora::reference {

namespace {

// Keeps the compiler from folding or moving an operation past a flag test.
long double opaque(long double x) {
    asm volatile("" : "+m"(x) : : "memory");
    return x;
}

int takeFlags() {
    asm volatile("" : : : "memory");
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    std::feclearexcept(FE_ALL_EXCEPT);
    return raised;
}

void throwOn(int raised) {
    if (raised & FE_INVALID)
        throw failures::invalidOperation();
    if (raised & FE_DIVBYZERO)
        throw failures::divisionByZero();
    if (raised & FE_OVERFLOW)
        throw failures::overflow();
}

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
long double scale(long double value, long long power) {
    if (power <= kSmallestPower)
        return 0.0L;
    const long long magnitude = std::llabs(power);
    const long double factors[] = {kPowersUpTo31[magnitude % 32],
                                   kPowersOf32[(magnitude / 32) % 16],
                                   kPowersOf512[magnitude / 512]};
    for (long double factor : factors)
        value = power > 0 ? opaque(value * factor) : opaque(value / factor);
    return value;
}

// The value of a text that matches the grammar, or nullopt when it does not or the extended
// range overflows.
std::optional<long double> readExtended(std::u16string_view text, char16_t separator) {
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

    long double value = 0;
    long long fractionDigits = 0;
    bool tookMantissa = false;
    auto takeDigits = [&](bool afterSeparator) {
        for (; at < end && isDigit(text[at]); ++at) {
            value = opaque(opaque(value * 10) + (text[at] - u'0'));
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
    if (at != end || std::isinf(value))
        return std::nullopt;

    value = scale(value, exponent - fractionDigits);
    if (std::isinf(value))
        return std::nullopt;
    return negative ? -value : value;
}

double readNumber(std::u16string_view text, char16_t separator) {
    const std::optional<long double> value = readExtended(text, separator);
    takeFlags();
    if (!value)
        throw failures::notANumber(text);
    volatile double stored = static_cast<double>(opaque(*value));
    throwOn(takeFlags());
    return stored;
}

} // namespace

std::optional<std::u16string> x87Calculation(const EntryTexts& texts, char16_t decimalSeparator) {
    try {
        const double kx = readNumber(texts.demandCoefficient, decimalSeparator);
        const double cosPhi = readNumber(texts.powerFactor, decimalSeparator);
        const double va = readNumber(texts.voltage, decimalSeparator);
        const double pe = readNumber(texts.ratedPower, decimalSeparator);
        if (!(opaque(kx) < opaque(1.0000000001L)))
            return std::u16string(kDataProblemMessage);
        takeFlags();
        const long double quotient = opaque(opaque(opaque(pe) * kx) / opaque(opaque(va) * cosPhi));
        throwOn(takeFlags());
        volatile double current = static_cast<double>(quotient);
        throwOn(takeFlags());
        // Writing a double is the same on every processor; only the arithmetic before it is
        // compared here.
        return currentMessage(current, decimalSeparator);
    } catch (const Failure& failure) {
        return failure.message();
    }
}

} // namespace kelmora::reference

#else

namespace kelmora::reference {

std::optional<std::u16string> x87Calculation(const EntryTexts&, char16_t) {
    return std::nullopt;
}

} // namespace kelmora::reference

#endif
