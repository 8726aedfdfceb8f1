// The whole command on any four texts gives exactly the box text the rules give: the first text
// that is not a number or overflows, the refusal of the coefficient, the failure of the
// arithmetic, or the result. An independent model (GNU MPFR with 64-bit rounding) reads the
// texts, checks the coefficient, computes (Pe × Kx) ÷ (Va × cosφ) and writes the amount.

#include "calc/calculation.h"
#include "calc/failure.h"
#include "tests/reference/model.h"
#include "tests/support/fuzz_support.h"

#include <array>
#include <cstdint>
#include <string>

namespace {

// The box text, or the failure message, that the rules give for the four texts.
std::u16string expectedOutcome(const std::array<std::u16string, 4>& texts, char16_t separator) {
    std::array<double, 4> values{};
    for (size_t i = 0; i < texts.size(); ++i) {
        const kelmora::reference::Reading reading =
            kelmora::reference::readNumber(texts[i], separator);
        if (reading.kind == kelmora::reference::Reading::NotANumber)
            return notANumber(texts[i]);
        if (reading.kind == kelmora::reference::Reading::Overflow)
            return std::u16string(kOverflow);
        values[i] = reading.value;
    }
    const auto [kx, cosPhi, va, pe] = values;
    if (!kelmora::reference::acceptsDemandCoefficient(kx))
        return u"数据有问题！";
    const kelmora::reference::Current current =
        kelmora::reference::workingCurrent(kx, cosPhi, va, pe);
    switch (current.kind) {
    case kelmora::reference::Current::DivisionByZero:
        return std::u16string(kDivisionByZero);
    case kelmora::reference::Current::Invalid:
        return std::u16string(kInvalid);
    case kelmora::reference::Current::Overflow:
        return std::u16string(kOverflow);
    case kelmora::reference::Current::Value:
        break;
    }
    return u"计算电流为：" + kelmora::reference::writeAmount(current.value, separator) + u"（A）！";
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
    try {
        outcome = kelmora::calculateCurrent({texts[0], texts[1], texts[2], texts[3]}, separator);
    } catch (const kelmora::Failure& failure) {
        outcome = failure.message();
    }
    const std::u16string expected = expectedOutcome(texts, separator);
    if (outcome != expected)
        fail("the command does not give what the rules give", expected, outcome);
    return 0;
}
