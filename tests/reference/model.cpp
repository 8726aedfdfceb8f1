/*
 * Works out by separate means what the fuzz targets expect for a number text, a written amount,
 * the coefficient check and the current. readNumber has shapeOf split the text into digits and
 * exponent, gathers the digits into a 64-bit significand, scales it by table powers of ten and
 * rounds to a double last. writeAmount goes the other way, from a truncated decimal expansion
 * through integer and string work. Each rounded extended step goes through MpfrExtended::apply on
 * its own, so the number and order of steps are part of the result.
 */
#include "tests/reference/model.h"

#include "tests/reference/mpfr_extended.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace kelmora::reference {

namespace {

// The extended value nearest to 10^k.
struct PowersOfTen {
    std::array<MpfrExtended, 4609> power;
    PowersOfTen() {
        // Fills 0 to 31, then the multiples of 32 up to 480, then the multiples of 512 up to 4608.
        // Every other entry stays +0 and would turn a product into zero or a quotient into
        // infinity.
        for (unsigned k = 0; k < power.size(); k += k < 32 ? 1 : k < 512 ? 32 : 512)
            power[k].apply([k](mpfr_ptr x) { return mpfr_ui_pow_ui(x, 10, k, MPFR_RNDN); });
    }
};

// k is not checked: it must be an index the constructor fills. The table is built on the first
// call.
const MpfrExtended& powerOfTen(long long k) {
    static const PowersOfTen table;
    return table.power[static_cast<size_t>(k)];
}

// The parts of a text that matches the grammar.
struct Shape {
    bool matches = false;
    bool negative = false;
    std::string digits; // every mantissa digit, in order
    long long fractionDigits = 0;
    long long exponent = 0;
};

// The grammar as a state machine: spaces, sign, digits, separator, digits, exponent, spaces.
Shape shapeOf(std::u16string_view text, char16_t separator) {
    enum State { Leading, Integer, Fraction, Marker, ExponentDigits, Trailing } state = Leading;
    Shape shape;
    bool tookMantissa = false;
    bool negativeExponent = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool digit = c >= u'0' && c <= u'9';
        switch (state) {
        case Leading:
            if (c == u' ')
                continue;
            // The first character that is not a space ends Leading for good; unless it is a sign,
            // it falls through and is read as mantissa. A space right after the sign is therefore
            // refused.
            state = Integer;
            if (c == u'+' || c == u'-') {
                shape.negative = c == u'-';
                continue;
            }
            [[fallthrough]];
        case Integer:
        case Fraction:
            if (digit) {
                shape.digits += static_cast<char>(c);
                // The separator is kept only as this count: "1.25" gives the digits 125 and
                // fractionDigits 2, that is 125 × 10^-2.
                shape.fractionDigits += state == Fraction;
                tookMantissa = true;
            } else if (c == separator && state == Integer) {
                state = Fraction;
                // A separator alone is mantissa enough, so "." reads as zero. A second separator
                // finds the state at Fraction and is refused.
                tookMantissa = true;
            } else if (tookMantissa && (c == u'e' || c == u'E')) {
                state = Marker;
            } else if (tookMantissa && c == u' ') {
                state = Trailing;
            } else {
                return {};
            }
            continue;
        case Marker:
            // Exponent digits are optional: "1e" and "1e+" match with exponent 0.
            state = ExponentDigits;
            if (c == u'+' || c == u'-') {
                negativeExponent = c == u'-';
                continue;
            }
            [[fallthrough]];
        case ExponentDigits:
            // A digit after the exponent reached 500 is not taken, so it is left over.
            if (digit && shape.exponent < 500) {
                // The largest exponent is 4999, reached from 499. "1e5000" stops at 500, and its
                // last 0 makes the text fail.
                shape.exponent = shape.exponent * 10 + (c - u'0');
                continue;
            }
            if (c != u' ')
                return {};
            state = Trailing;
            continue;
        case Trailing:
            if (c != u' ')
                return {};
            continue;
        }
    }
    if (!tookMantissa)
        return {};
    if (negativeExponent)
        shape.exponent = -shape.exponent;
    shape.matches = true;
    return shape;
}

} // namespace

Reading readNumber(std::u16string_view text, char16_t separator) {
    const Shape shape = shapeOf(text, separator);
    if (!shape.matches)
        return {};

    // While the digits fit in 64 bits every step is exact: plain integers give the same value.
    uint64_t exact = 0;
    // The loop's bound leaves room for one more digit: 1844674407370955160 × 10 + 9 still fits in
    // 64 bits. Digits after that go through the rounded steps below.
    size_t next = 0;
    for (; next < shape.digits.size() && exact <= (UINT64_MAX - 9) / 10; ++next)
        exact = exact * 10 + static_cast<uint64_t>(shape.digits[next] - '0');
    MpfrExtended value;
    value.apply([exact](mpfr_ptr x) { return mpfr_set_uj(x, exact, MPFR_RNDN); });
    // Each further digit takes two roundings, one for the product and one for the sum, as
    // readExtended in x87_calculation.cpp does. Merging them could change the last bit.
    for (; next < shape.digits.size(); ++next) {
        const unsigned long digit = static_cast<unsigned long>(shape.digits[next] - '0');
        value.apply([](mpfr_ptr x) { return mpfr_mul_ui(x, x, 10, MPFR_RNDN); });
        value.apply([digit](mpfr_ptr x) { return mpfr_add_ui(x, x, digit, MPFR_RNDN); });
    }
    if (mpfr_inf_p(value.get())) // the accumulation overflowed, whatever the power
        return {};
    const long long power = shape.exponent - shape.fractionDigits;
    // This cut-off also guards the table: negative powers stop at -5119 and positive ones at 4999,
    // so the largest factor asked for is 10^4608, the last entry.
    if (power <= -5120) {
        mpfr_set_zero(value.get(), 1);
    } else {
        const long long magnitude = std::llabs(power);
        // The three parts add up to the magnitude: 1000 splits into 8, 480 and 512. Each factor
        // rounds once, so the order, smallest first, matters.
        for (long long k :
             {magnitude % 32, 32 * ((magnitude / 32) % 16), 512 * (magnitude / 512)}) {
            const MpfrExtended& factor = powerOfTen(k);
            value.apply([&](mpfr_ptr x) {
                return power > 0 ? mpfr_mul(x, x, factor.get(), MPFR_RNDN)
                                 : mpfr_div(x, x, factor.get(), MPFR_RNDN);
            });
        }
    }
    // Beyond the extended range a text is not a number; beyond the double range alone it is an
    // Overflow. "1e4999" ends here, "1e400" at the check of stored.
    if (mpfr_inf_p(value.get()))
        return {};
    // The sign comes after the scaling, so a negative text whose value is zero gives -0.0.
    if (shape.negative)
        mpfr_neg(value.get(), value.get(), MPFR_RNDN);

    const double stored = value.toDouble();
    if (std::isinf(stored))
        return {Reading::Overflow, 0};
    return {Reading::Number, stored};
}

// The value must be finite, since an infinity or NaN has no digits to cut up. It is rounded twice:
// to 18 significant digits, then to hundredths.
std::u16string writeAmount(double value, char16_t separator) {
    const std::u16string zero = std::u16string(u"0") + separator + u"00";
    if (value == 0)
        return zero;

    // Every double is a finite decimal. Its first 20 digits, cut off (never rounded, so no carry
    // moves the exponent), and whether anything non-zero was cut off, decide the rounding.
    mpfr_t exact;
    mpfr_init2(exact, 53);
    mpfr_set_d(exact, value < 0 ? -value : value, MPFR_RNDN);
    mpfr_exp_t decimalExponent = 0;
    // mpfr_get_str reports a dropped non-zero rest through the inexact flag, so the flag is
    // cleared just before the call and read just after.
    mpfr_clear_inexflag();
    char* expansion = mpfr_get_str(nullptr, &decimalExponent, 10, 20, exact, MPFR_RNDZ);
    const bool cutOff = mpfr_inexflag_p() != 0;
    mpfr_clear(exact);
    const std::string digits(expansion); // 0.digits × 10^decimalExponent
    mpfr_free_str(expansion);

    // 18 significant digits, a tie going to the even one.
    uint64_t significand = std::stoull(digits.substr(0, 18));
    const char next = digits[18];
    const bool beyondHalf = digits[19] != '0' || cutOff;
    if (next > '5' || (next == '5' && (beyondHalf || significand % 2 == 1)))
        ++significand;
    long long exponent = decimalExponent;
    // Eighteen nines rounded up give 19 digits; the division is exact and brings back 18.
    if (significand == 1'000'000'000'000'000'000ULL) {
        significand /= 10;
        ++exponent;
    }

    const std::u16string sign = value < 0 ? u"-" : u"";
    // 0.digits × 10^19 is d.ddd × 10^18, hence the exponent less one below: 1.5e18 has exponent 19
    // and comes out as 1.5E18.
    if (exponent > 18) {
        std::string kept = std::to_string(significand);
        kept.erase(kept.find_last_not_of('0') + 1);
        std::u16string out = sign + char16_t(kept[0]);
        if (kept.size() > 1)
            out += separator + std::u16string(kept.begin() + 1, kept.end());
        const std::string power = std::to_string(exponent - 1);
        return out + u"E" + std::u16string(power.begin(), power.end());
    }

    // The value in hundredths: significand × 10^(exponent − 18 + 2), halves away from zero.
    std::string hundredths;
    // For 1234.5 the significand is 123450000000000000 and the exponent 4, so the shift is -12 and
    // the hundredths are 123450.
    const long long shift = exponent + 2 - 18;
    if (shift >= 0) {
        hundredths = std::to_string(significand) + std::string(static_cast<size_t>(shift), '0');
    } else if (shift >= -18) {
        // The largest divisor, 10^18, fits in 64 bits, and so does twice the remainder. With a
        // shift below -18 the value is under 0.001, so hundredths stays empty and reads as zero.
        uint64_t divisor = 1;
        for (long long i = 0; i < -shift; ++i)
            divisor *= 10;
        const uint64_t quotient = significand / divisor + (significand % divisor * 2 >= divisor);
        hundredths = std::to_string(quotient);
    }
    // Returning before the sign is added makes -0.004 come out as plain zero.
    if (hundredths.empty() || hundredths == "0")
        return zero;
    // Makes room for one unit digit and two decimals: 5 becomes 005, written as 0.05.
    if (hundredths.size() < 3)
        hundredths.insert(0, 3 - hundredths.size(), '0');
    const size_t units = hundredths.size() - 2;
    return sign + std::u16string(hundredths.begin(), hundredths.begin() + units) + separator +
           std::u16string(hundredths.begin() + units, hundredths.end());
}

bool acceptsDemandCoefficient(double kx) {
    // The bound is rounded from decimal text straight to 64 bits; going through a double would
    // keep only 53 and could move the limit.
    struct Bound : MpfrExtended {
        Bound() {
            apply([](mpfr_ptr x) { return mpfr_set_str(x, "1.0000000001", 10, MPFR_RNDN); });
        }
    };
    static const Bound bound;
    return mpfr_less_p(MpfrExtended(kx).get(), bound.get());
}

Current workingCurrent(double kx, double cosPhi, double va, double pe) {
    MpfrExtended power(pe), divisor(va);
    power.apply([kx](mpfr_ptr x) { return mpfr_mul_d(x, x, kx, MPFR_RNDN); });
    divisor.apply([cosPhi](mpfr_ptr x) { return mpfr_mul_d(x, x, cosPhi, MPFR_RNDN); });
    // Products of two finite non-zero doubles stay well inside the extended range, so the divisor
    // is zero only when va or cosPhi is. Zero over zero is Invalid.
    if (mpfr_zero_p(divisor.get()))
        return {mpfr_zero_p(power.get()) ? Current::Invalid : Current::DivisionByZero, 0};
    power.apply([&](mpfr_ptr x) { return mpfr_div(x, x, divisor.get(), MPFR_RNDN); });
    // The products and the quotient keep 64 bits until this one rounding to a double. A finite
    // quotient can still be too large here, such as 1e300 ÷ 1e-300.
    const double current = power.toDouble();
    if (std::isinf(current))
        return {Current::Overflow, 0};
    return {Current::Value, current};
}

} // namespace kelmora::reference
