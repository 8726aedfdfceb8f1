#pragma once

// Every intermediate result of a calculation has a 64-bit significand and a 15-bit exponent,
// rounded to nearest after each operation. On x86 that is the x87 unit's extended format, which
// g++ and clang give as long double. Anything else would print other digits, so refuse to build.

#include <cmath>
#include <limits>

#if !defined(__x86_64__) && !defined(__i386__)
#error "Kelmora needs the x87 extended format (x86 or x86-64): its results depend on it."
#endif

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384 &&
                  std::numeric_limits<long double>::min_exponent == -16381,
              "long double must be the x87 extended format (64-bit significand, 15-bit exponent)");

namespace kelmora {

// Sets the x87 unit to extended precision and round to nearest with every condition masked,
// and clears the condition flags. Conditions are detected by testing the flags afterwards:
// unmasked hardware traps would also fire inside the toolkit's own code.
void prepareExtendedArithmetic();

// Clears every floating-point condition flag (x87 and SSE).
void clearConditions() noexcept;

// Throws the failure for a raised invalid-operation, division-by-zero or overflow condition.
// Leaves no flag raised either way.
void throwOnConditions();

// An extended number. Each operation is carried out at run time, in the order written: the
// barriers keep the compiler from folding constants or moving an operation past a flag test.
class Extended {
public:
    constexpr Extended() = default;
    constexpr explicit Extended(long double value) : value_(value) {}
    static Extended fromDouble(double value) { return Extended(opaque(value)); }

    long double value() const { return value_; }
    bool isInfinite() const { return std::isinf(value_); }

    // Rounds to a double; beyond the double range this raises the overflow condition.
    double toDouble() const {
        double result = static_cast<double>(opaque(value_));
        asm volatile("" : "+m"(result) : : "memory");
        return result;
    }

    friend Extended operator+(Extended a, Extended b) {
        return Extended(opaque(a.value_ + b.value_));
    }
    friend Extended operator*(Extended a, Extended b) {
        return Extended(opaque(a.value_ * b.value_));
    }
    friend Extended operator/(Extended a, Extended b) {
        return Extended(opaque(a.value_ / b.value_));
    }
    friend Extended operator-(Extended a) { return Extended(opaque(-a.value_)); }
    friend bool operator<(Extended a, Extended b) { return opaque(a.value_) < opaque(b.value_); }

private:
    static long double opaque(long double x) {
        asm volatile("" : "+m"(x) : : "memory");
        return x;
    }

    long double value_ = 0.0L;
};

} // namespace kelmora
