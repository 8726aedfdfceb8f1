// The x87 unit as a reference. Linux starts every process with the x87 unit at 64-bit precision,
// round to nearest and every condition masked, which is the arithmetic our type follows.

#include "tests/reference/arithmetic.h"

#if defined(__x86_64__) || defined(__i386__)

#include <cfenv>
#include <cstring>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64);

namespace kelmora::reference {

namespace {

long double toLongDouble(Extended x) {
    unsigned char bytes[sizeof(long double)] = {};
    const std::uint64_t significand = x.significand();
    const std::uint16_t signAndExponent = x.signAndExponent();
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &signAndExponent, 2);
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

Extended fromLongDouble(long double value) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof value);
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signAndExponent, bytes + 8, 2);
    return Extended::fromFields(signAndExponent, significand);
}

constexpr int kWatched = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// Clearing the flags costs far more than testing them, so they are cleared only when raised.
void clearWatchedFlags() {
    if (std::fetestexcept(kWatched) != 0)
        std::feclearexcept(FE_ALL_EXCEPT);
}

Conditions takeFlags() {
    const int raised = std::fetestexcept(kWatched);
    if (raised != 0)
        std::feclearexcept(FE_ALL_EXCEPT);
    return {(raised & FE_INVALID) != 0, (raised & FE_DIVBYZERO) != 0, (raised & FE_OVERFLOW) != 0};
}

} // namespace

std::optional<Rounded<Extended>> x87(Operation operation, Extended a, Extended b) {
    // volatile: each operation is done at run time, before its flags are read.
    volatile long double x = toLongDouble(a), y = toLongDouble(b);
    clearWatchedFlags();
    volatile long double result = 0;
    switch (operation) {
    case Operation::add:
        result = x + y;
        break;
    case Operation::multiply:
        result = x * y;
        break;
    case Operation::divide:
        result = x / y;
        break;
    }
    const Conditions raised = takeFlags();
    return Rounded<Extended>{fromLongDouble(result), raised};
}

std::optional<Rounded<double>> x87ToDouble(Extended x) {
    volatile long double value = toLongDouble(x);
    clearWatchedFlags();
    volatile double result = static_cast<double>(value);
    const Conditions raised = takeFlags();
    return Rounded<double>{result, raised};
}

std::optional<bool> x87Below(Extended a, Extended b) {
    volatile long double x = toLongDouble(a), y = toLongDouble(b);
    return x < y;
}

std::optional<Extended> x87FromDouble(double value) {
    volatile double x = value;
    return fromLongDouble(static_cast<long double>(x));
}

bool haveX87() {
    return true;
}

} // namespace kelmora::reference

#else

namespace kelmora::reference {

bool haveX87() {
    return false;
}
std::optional<Rounded<Extended>> x87(Operation, Extended, Extended) {
    return std::nullopt;
}
std::optional<Rounded<double>> x87ToDouble(Extended) {
    return std::nullopt;
}
std::optional<bool> x87Below(Extended, Extended) {
    return std::nullopt;
}
std::optional<Extended> x87FromDouble(double) {
    return std::nullopt;
}

} // namespace kelmora::reference

#endif
