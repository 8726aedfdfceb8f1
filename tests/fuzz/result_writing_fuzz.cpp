// Writing any double never crashes, never writes "-0.00", and what it writes reads back, with
// the program's own reader, as the value to within the two decimals (or the 18 significant
// digits of the exponent form).

#include "calc/failure.h"
#include "calc/number_reading.h"
#include "calc/result_writing.h"
#include "fuzz_support.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

[[noreturn]] void fail(const char* what, double value, const std::u16string& text) {
    std::fprintf(stderr, "%a written as \"%s\"\n", value,
                 std::string(text.begin(), text.end()).c_str());
    ::fail(what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < sizeof(double))
        return 0;
    double value;
    std::memcpy(&value, data, sizeof value);
    const char16_t separator = size > sizeof value && data[sizeof value] % 2 ? u',' : u'.';
    const std::u16string text = kelmora::writeAmount(value, separator);
    if (!std::isfinite(value))
        return 0; // no calculation ever writes these; writing them must merely not crash

    if (text.rfind(u"-0", 0) == 0 && text.find_first_not_of(u"-0.,") == std::u16string::npos)
        fail("negative zero written", value, text);
    const bool exponentForm = text.find(u'E') != std::u16string::npos;
    if (exponentForm != (std::fabs(value) >= 1e18))
        fail("exponent form used at the wrong size", value, text);
    if (!exponentForm && (text.size() < 4 || text[text.size() - 3] != separator))
        fail("not two decimals", value, text);

    double reread = 0;
    try {
        reread = kelmora::readNumber(text, separator);
    } catch (const kelmora::Failure&) {
        fail("written text does not read back", value, text);
    }
    const long double error = std::fabs(static_cast<long double>(reread) - value);
    // The half-hundredth itself, plus the 18-digit rounding and the doubles' own spacing.
    const long double spacing = doubleSpacing(static_cast<double>(value));
    const long double allowed = 0.005L * (1 + 1e-14L) + 6e-18L * std::fabs(value) + spacing;
    if (error > allowed)
        fail("written text is too far from the value", value, text);
    if (std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW))
        fail("a floating-point condition was raised", value, text);
    return 0;
}
