// Writing any double gives exactly the digits the writing rules give, worked out by an
// independent model from the double's exact decimal expansion: 18 significant digits with ties
// to even, then two decimals with halves away from zero, no "-0.00", the exponent form from
// 10^18 up.

#include "calc/result_writing.h"
#include "tests/reference/model.h"
#include "tests/support/fuzz_support.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < sizeof(double))
        return 0;
    double value;
    std::memcpy(&value, data, sizeof value);
    const char16_t separator = size > sizeof value && data[sizeof value] % 2 ? u',' : u'.';
    const std::u16string text = kelmora::writeAmount(value, separator);
    if (!std::isfinite(value))
        return 0; // no calculation ever writes these; writing them must merely not crash

    const std::u16string expected = kelmora::reference::writeAmount(value, separator);
    if (text != expected)
        fail(("the amount is written wrongly: " + kelmora::utf8(describe(value))).c_str(), expected,
             text);
    return 0;
}
