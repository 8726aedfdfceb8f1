// The extended arithmetic on any two operands, given as their raw 80-bit fields, against the
// x87 unit (on x86) and MPFR, bit for bit, conditions included.

#include "calc/extended.h"
#include "fuzz_support.h"
#include "reference/arithmetic.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

using kelmora::Extended;
using kelmora::Rounded;
using kelmora::reference::Operation;

// Ten bytes: the significand, then sign and exponent. nullopt for encodings the type never
// holds (NaNs, unnormals, pseudo-denormals, pseudo-infinities).
std::optional<Extended> operandFrom(const uint8_t* bytes) {
    // Copied rather than read through a cast pointer, since the input bytes need not be aligned.
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signAndExponent, bytes + 8, 2);
    const bool leadingBit = (significand & Extended::kLeadingBit) != 0;
    // The leading bit must be set exactly when the exponent field is not zero. Exponent 3FFF
    // without it is refused, and so is exponent 0 with it; zero and the subnormals pass.
    if (((signAndExponent & 0x7FFF) == 0) == leadingBit)
        return std::nullopt;
    const Extended x = Extended::fromFields(signAndExponent, significand);
    // NaNs have the leading bit set and get through the test above.
    if (x.isNaN())
        return std::nullopt;
    return x;
}

// Stricter than sameOutcome: two NaNs must also agree in sign and payload, which the x87 unit can
// be held to and MPFR cannot.
bool same(const Rounded<Extended>& a, const Rounded<Extended>& b) {
    return a.raised == b.raised && a.value.signAndExponent() == b.value.signAndExponent() &&
           a.value.significand() == b.value.significand();
}

} // namespace

// A byte choosing the operation, then two operands of ten bytes each.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One byte for the choice and ten for each operand.
    if (size < 21)
        return 0;
    const auto a = operandFrom(data + 1), b = operandFrom(data + 11);
    if (!a || !b)
        return 0;
    switch (data[0] % 6) {
    case 0:
    case 1:
    case 2: {
        // Since 6 is a multiple of 3, this remainder equals the one switched on: 8 gives 2 both
        // times, a division.
        const Operation operation = static_cast<Operation>(data[0] % 3);
        const Rounded<Extended> ours = kelmora::reference::apply(operation, *a, *b);
        // An empty answer means there is no x87 unit, and the comparison is skipped.
        if (const auto x87 = kelmora::reference::x87(operation, *a, *b); x87 && !same(ours, *x87))
            fail("differs from the x87 unit");
        if (!kelmora::reference::sameOutcome(ours, kelmora::reference::mpfr(operation, *a, *b)))
            fail("differs from MPFR");
        break;
    }
    case 3: {
        const Rounded<double> ours = toDouble(*a);
        if (const auto x87 = kelmora::reference::x87ToDouble(*a);
            x87 && !kelmora::reference::sameOutcome(ours, *x87))
            fail("rounding to a double differs from the x87 unit");
        if (!kelmora::reference::sameOutcome(ours, kelmora::reference::mpfrToDouble(*a)))
            fail("rounding to a double differs from MPFR");
        break;
    }
    case 4:
        if (const auto x87 = kelmora::reference::x87Below(*a, *b); x87 && (*a < *b) != *x87)
            fail("comparison differs from the x87 unit");
        break;
    default: {
        // Takes the eight bytes that also served as the first operand's significand.
        double value;
        std::memcpy(&value, data + 1, sizeof value);
        // Only a NaN differs from itself; its bits are not required to survive the round trip
        // below.
        if (value != value)
            return 0;
        const Extended ours = Extended::fromDouble(value);
        // The conversion reports no conditions, so empty ones are supplied on both sides and only
        // the fields count.
        if (const auto x87 = kelmora::reference::x87FromDouble(value);
            x87 && !same({ours, {}}, {*x87, {}}))
            fail("conversion from a double differs from the x87 unit");
        // Every double fits exactly in the extended format. Comparing bits also tells −0.0 from
        // 0.0, which == would not.
        if (std::bit_cast<std::uint64_t>(toDouble(ours).value) !=
            std::bit_cast<std::uint64_t>(value))
            fail("a double does not come back unchanged");
    }
    }
    return 0;
}
