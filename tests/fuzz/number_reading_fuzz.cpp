// Reading any text gives exactly what the reading rules give: the same double, bit for bit, the
// not-a-number failure quoting the text, or the overflow failure. The rules are applied by an
// independent model (a hand-written grammar and GNU MPFR for the extended arithmetic).

#include "calc/failure.h"
#include "calc/number_reading.h"
#include "tests/reference/model.h"
#include "tests/support/fuzz_support.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const char16_t separator = separatorFrom(data[0]);
    const std::u16string text = textFrom(data + 1, size - 1);

    std::u16string outcome;
    try {
        outcome = describe(kelmora::readNumber(text, separator));
    } catch (const kelmora::Failure& failure) {
        outcome = failure.message();
    }

    const kelmora::reference::Reading expected = kelmora::reference::readNumber(text, separator);
    const std::u16string expectedOutcome =
        expected.kind == kelmora::reference::Reading::Number     ? describe(expected.value)
        : expected.kind == kelmora::reference::Reading::Overflow ? std::u16string(kOverflow)
                                                                 : notANumber(text);
    if (outcome != expectedOutcome)
        fail("the text read differently from the reading rules", expectedOutcome, outcome);
    return 0;
}
