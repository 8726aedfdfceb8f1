// Reading any text never crashes, hangs or leaves a floating-point flag raised, and a text is
// accepted exactly when a separate matcher of the number grammar accepts it (range failures
// aside).

#include "calc/failure.h"
#include "calc/number_reading.h"
#include "fuzz_support.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

namespace {

using kelmora::Failure;

// The first byte picks the decimal separator: "," a comma, a byte above 0x7F the Arabic one.
char16_t separatorFrom(uint8_t byte) {
    return byte == ',' ? u',' : byte >= 0x80 ? u'\u066B' : u'.';
}

// Bytes above 0x7F stand for characters that are easy to get wrong: the Arabic separator, a
// no-break space, a full-width one, lone surrogates, a right-to-left mark, an Arabic-Indic zero
// and an ideographic space.
constexpr char16_t kTrickyUnits[] = {0x066B, 0x00A0, 0xFF11, 0xD800,
                                     0xDC00, 0x200F, 0x0660, 0x3000};

std::u16string textFrom(const uint8_t* data, size_t size) {
    std::u16string text;
    text.reserve(size);
    for (size_t i = 0; i < size; ++i)
        text +=
            data[i] < 0x80 ? char16_t(data[i]) : kTrickyUnits[data[i] % std::size(kTrickyUnits)];
    return text;
}

struct Shape {
    bool matches = false;
    long long significantDigits = 0; // mantissa digits from the first non-zero one
    long long power = 0;             // exponent minus digits after the separator
};

// The grammar, written independently of the reader: each unit becomes a class letter and a
// regular expression checks the sequence; the exponent rule is checked on its digit string.
Shape shapeOf(const std::u16string& text, char16_t separator) {
    std::string classes;
    for (char16_t c : text) {
        if (c == u' ')
            classes += ' ';
        else if (c == u'+' || c == u'-')
            classes += 's';
        else if (c >= u'0' && c <= u'9')
            classes += 'd';
        else if (c == separator)
            classes += 'p';
        else if (c == u'e' || c == u'E')
            classes += 'e';
        else
            classes += 'x';
    }
    static const std::regex grammar("^ *s?(d+p?d*|pd*)(e(s?)(d*))? *$");
    std::smatch match;
    Shape shape;
    if (!std::regex_match(classes, match, grammar))
        return shape;

    const size_t mantissaStart = static_cast<size_t>(match.position(1));
    const size_t mantissaEnd = mantissaStart + static_cast<size_t>(match.length(1));
    bool seenNonZero = false;
    bool afterSeparator = false;
    for (size_t i = mantissaStart; i < mantissaEnd; ++i) {
        if (text[i] == separator) {
            afterSeparator = true;
            continue;
        }
        seenNonZero = seenNonZero || text[i] != u'0';
        shape.significantDigits += seenNonZero;
        shape.power -= afterSeparator;
    }

    if (match[2].matched) {
        std::u16string digits = text.substr(static_cast<size_t>(match.position(4)),
                                            static_cast<size_t>(match.length(4)));
        digits.erase(0, digits.find_first_not_of(u'0'));
        const std::string ascii(digits.begin(), digits.end());
        // Digits are taken while the exponent is below 500: a longer string leaves one over.
        if (ascii.size() > 4 || (ascii.size() == 4 && std::stoi(ascii.substr(0, 3)) >= 500))
            return shape;
        const long long exponent = ascii.empty() ? 0 : std::stoll(ascii);
        const bool negative =
            match.length(3) == 1 && text[static_cast<size_t>(match.position(3))] == u'-';
        shape.power += negative ? -exponent : exponent;
    }
    shape.matches = true;
    return shape;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const char16_t separator = separatorFrom(data[0]);
    const std::u16string text = textFrom(data + 1, size - 1);
    const Shape shape = shapeOf(text, separator);

    std::u16string failure;
    double value = 0;
    try {
        value = kelmora::readNumber(text, separator);
    } catch (const Failure& f) {
        failure = f.message();
    }
    if (std::fetestexcept(FE_ALL_EXCEPT) != 0)
        fail("a floating-point flag was left raised");

    const bool notANumber =
        failure.size() >= text.size() + 2 && failure.compare(0, 1, u"'") == 0 &&
        failure.compare(1, text.size(), text) == 0 &&
        failure.substr(text.size() + 1) == u"' is not a valid floating point value";
    const bool overflow = failure == u"Floating point overflow";
    if (!failure.empty() && !notANumber && !overflow)
        fail("unexpected failure message");
    if (!shape.matches && failure.empty())
        fail("a text outside the grammar was read as a number");
    if (!shape.matches && !notANumber)
        fail("a text outside the grammar was not reported as such");
    if (shape.matches && notANumber) {
        // Only the extended range may refuse a text of the grammar: about 10^4932.
        const bool huge =
            shape.significantDigits >= 4900 || shape.significantDigits + shape.power >= 4900;
        if (!huge)
            fail("a text of the grammar was refused");
    }
    if (overflow && shape.significantDigits + shape.power < 300)
        fail("overflow reported for a small number");
    if (failure.empty() && !std::isfinite(value))
        fail("a number read as infinite or NaN");
    return 0;
}
