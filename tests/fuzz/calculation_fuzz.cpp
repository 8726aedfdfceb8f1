// The whole command on any four texts: it ends in a result, the refusal or one of the known
// failures, leaves no floating-point flag raised, and a result agrees with the formula.

#include "calc/calculation.h"
#include "calc/failure.h"
#include "calc/number_reading.h"
#include "fuzz_support.h"

#include <array>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool startsWith(const std::u16string& text, std::u16string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::u16string& text, std::u16string_view suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

// The input is the four texts separated by newlines; a first byte of "," picks the comma.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const char16_t separator = data[0] == ',' ? u',' : u'.';
    std::array<std::u16string, 4> texts;
    size_t field = 0;
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == '\n' && field < 3)
            ++field;
        else
            texts[field] += data[i] < 0x80 ? char16_t(data[i]) : char16_t(0x4E00 + data[i]);
    }

    std::u16string outcome;
    bool failed = false;
    try {
        outcome = kelmora::calculateCurrent({texts[0], texts[1], texts[2], texts[3]}, separator);
    } catch (const kelmora::Failure& failure) {
        outcome = failure.message();
        failed = true;
    }
    if (std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW))
        fail("a floating-point condition was left raised");

    if (failed) {
        const bool known = outcome == u"Floating point division by zero" ||
                           outcome == u"Invalid floating point operation" ||
                           outcome == u"Floating point overflow" ||
                           (startsWith(outcome, u"'") &&
                            endsWith(outcome, u"' is not a valid floating point value"));
        if (!known)
            fail("unknown failure");
        return 0;
    }
    if (outcome == kelmora::kDataProblemMessage)
        return 0;

    constexpr std::u16string_view prefix = u"计算电流为：", suffix = u"（A）！";
    if (!startsWith(outcome, prefix) || !endsWith(outcome, suffix))
        fail("result text not in its frame");
    const std::u16string amount =
        outcome.substr(prefix.size(), outcome.size() - prefix.size() - suffix.size());

    // All four texts read, so the formula can be checked independently in long double.
    long double kx = kelmora::readNumber(texts[0], separator);
    long double cosPhi = kelmora::readNumber(texts[1], separator);
    long double va = kelmora::readNumber(texts[2], separator);
    long double pe = kelmora::readNumber(texts[3], separator);
    if (!(kx < 1.0000000001L))
        fail("a refused coefficient gave a result");
    const long double expected = static_cast<double>(pe * kx / (va * cosPhi));
    const long double shown = kelmora::readNumber(amount, separator);
    std::feclearexcept(FE_ALL_EXCEPT);
    // Two decimals, the 18 significant digits, and the doubles' own spacing.
    const long double spacing = doubleSpacing(static_cast<double>(expected));
    if (std::fabs(shown - expected) >
        0.005L * (1 + 1e-14L) + 1e-17L * std::fabs(expected) + spacing)
        fail("result does not agree with the formula");
    return 0;
}
