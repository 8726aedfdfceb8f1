// Prints what the calculation core gives for a fixed, seeded table of cases: number texts read,
// amounts written and whole calculations, one line each. Built for each architecture, every output
// must be the same bytes as this machine's: scripts/test-arch compares them.

#include "calc/calculation.h"
#include "calc/failure.h"
#include "calc/number_reading.h"
#include "calc/result_writing.h"
#include "calc/utf8.h"
#include "tests/arch/binary_stdout.h"

#include <array>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

// std::mt19937_64 gives the same numbers with every library, unlike the standard distributions:
// draw from it only.
std::mt19937_64 generator(20261215);

uint64_t below(uint64_t bound) {
    return generator() % bound;
}

char16_t digit() {
    return char16_t(u'0' + below(10));
}

// Digits with the separator somewhere, an exponent now and then, spaces, and near misses of the
// grammar (unless the text must be a number): the cases where the extended arithmetic and its
// rounding show. Every draw is a
// statement of its own: the order in which function arguments are evaluated differs between
// compilers and processors, and the table must not.
std::u16string numberText(bool mustBeANumber = false) {
    static const char16_t* const prefixes[] = {u"",    u"", u"-", u"+", u" ", u"1.0000000000",
                                               u"0.00"};
    std::u16string text = prefixes[below(mustBeANumber ? 5 : std::size(prefixes))];
    const uint64_t digits = below(below(4) == 0 ? 40 : 12) + 1;
    const uint64_t separatorAt = below(digits + 2);
    for (uint64_t i = 0; i < digits; ++i) {
        if (i == separatorAt)
            text += u'.';
        text += digit();
    }
    switch (below(8)) {
    case 0:
        text += u"e-";
        text += char16_t(u'1' + below(9));
        text += u'0';
        text += digit();
        break;
    case 1:
        text += u'E';
        text += digit();
        text += digit();
        break;
    case 2:
        text += below(2) ? u"e4931" : u"e-4950";
        break;
    case 3:
        text += below(2) || mustBeANumber ? u" " : u"x";
        break;
    default:
        break;
    }
    return text;
}

// A demand coefficient near its bound 1.0000000001, or below one.
std::u16string coefficientText() {
    std::u16string text = below(2) ? u"1.00000000" : u"0.";
    const uint64_t digits = below(18) + 1;
    for (uint64_t i = 0; i < digits; ++i)
        text += digit();
    return text;
}

// Doubles with any bits, and quarters, eighths and hundredths, where the rounding of the second
// decimal decides.
double amount() {
    switch (below(3)) {
    case 0: {
        uint64_t bits = generator();
        // A NaN among them made quiet: 32-bit x86 returns a double in an x87 register, which
        // quiets a signalling NaN, and no text the program reads gives a signalling one.
        const uint64_t exponent = uint64_t{0x7ff} << 52;
        const uint64_t fraction = (uint64_t{1} << 52) - 1;
        if ((bits & exponent) == exponent && (bits & fraction) != 0)
            bits |= uint64_t{1} << 51;
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    case 1:
        return (static_cast<double>(below(2000001)) - 1000000) / 8;
    default: {
        const double thousandths = static_cast<double>(below(1000000));
        return below(2) ? thousandths / 1000 : -thousandths / 1000;
    }
    }
}

// An amount in hexadecimal, as glibc's "%a" writes it, from its bits: C libraries write
// subnormal numbers differently (musl's, emscripten's, as 0x1.…p-1026 for glibc's 0x0.…p-1022)
// and NaNs too ("-nan" or "nan"), which are written as their sign and payload bits.
std::string amountText(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const char* sign = std::signbit(value) ? "-" : "";
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    char text[64];
    if (std::isnan(value)) {
        std::snprintf(text, sizeof text, "%snan(0x%" PRIx64 ")", sign, fraction);
    } else if (std::isinf(value)) {
        std::snprintf(text, sizeof text, "%sinf", sign);
    } else {
        // The fraction's 13 hexadecimal digits without their trailing zeros.
        char digits[16];
        std::snprintf(digits, sizeof digits, "%013" PRIx64, fraction);
        std::string kept(digits);
        kept.erase(kept.find_last_not_of('0') + 1);
        const int exponent = value == 0 ? 0 : biased == 0 ? -1022 : biased - 1023;
        std::snprintf(text, sizeof text, "%s0x%d%s%sp%+d", sign, biased == 0 ? 0 : 1,
                      kept.empty() ? "" : ".", kept.c_str(), exponent);
    }
    return text;
}

template <typename Step> std::string outcome(Step step) {
    try {
        return step();
    } catch (const kelmora::Failure& failure) {
        return kelmora::utf8(failure.message());
    }
}

} // namespace

int main(int argc, char** argv) {
    const long cases = argc > 1 ? std::atol(argv[1]) : 20000;
    writeStdoutAsBinary();
    for (long i = 0; i < cases; ++i) {
        const std::u16string text = numberText();
        std::printf("read \"%s\": %s\n", kelmora::utf8(text).c_str(),
                    outcome([&] { return amountText(kelmora::readNumber(text, u'.')); }).c_str());
    }
    for (long i = 0; i < cases; ++i) {
        const double value = amount();
        std::printf("write %s: %s\n", amountText(value).c_str(),
                    kelmora::utf8(kelmora::writeAmount(value, u'.')).c_str());
    }
    for (long i = 0; i < cases; ++i) {
        const std::array<std::u16string, 4> texts{coefficientText(), numberText(true),
                                                  numberText(true), numberText(true)};
        std::printf("calculate \"%s\" \"%s\" \"%s\" \"%s\": %s\n", kelmora::utf8(texts[0]).c_str(),
                    kelmora::utf8(texts[1]).c_str(), kelmora::utf8(texts[2]).c_str(),
                    kelmora::utf8(texts[3]).c_str(),
                    outcome([&] {
                        return kelmora::utf8(kelmora::calculateCurrent(
                            {texts[0], texts[1], texts[2], texts[3]}, u'.'));
                    }).c_str());
    }
    return 0;
}
