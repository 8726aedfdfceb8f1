#pragma once

// Unsigned 128-bit numbers for the intermediate steps of the extended arithmetic: only the few
// operations it needs. Where the compiler has a 128-bit integer they use it; elsewhere (32-bit
// processors) the same operations are done on 64-bit words. Both ways give the same bits, and
// defining KELMORA_PORTABLE_WIDE takes the word-wise way everywhere, so that it can be tested
// on any machine.

#include <bit>
#include <cassert>
#include <cstdint>

#if defined(__SIZEOF_INT128__) && !defined(KELMORA_PORTABLE_WIDE)
#define KELMORA_NATIVE_WIDE 1
#else
#define KELMORA_NATIVE_WIDE 0
#endif

namespace kelmora::wide {

// high × 2^64 + low
struct Wide {
    std::uint64_t high = 0;
    std::uint64_t low = 0;

    friend constexpr bool operator==(Wide, Wide) = default;
};

// What a division leaves: both fit in 64 bits.
struct Division {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

constexpr int countLeadingZeros(Wide w) {
    return w.high != 0 ? std::countl_zero(w.high) : 64 + std::countl_zero(w.low);
}

// The word-wise operations, on their own so that they can be tested beside the native ones.
namespace portable {

constexpr std::uint64_t kLowHalf = 0xFFFFFFFF;

// Modulo 2^128.
constexpr Wide add(Wide a, Wide b) {
    const std::uint64_t low = a.low + b.low;
    const std::uint64_t carry = low < a.low ? 1 : 0;
    return {a.high + b.high + carry, low};
}

// Modulo 2^128.
constexpr Wide subtract(Wide a, Wide b) {
    const std::uint64_t borrow = a.low < b.low ? 1 : 0;
    return {a.high - b.high - borrow, a.low - b.low};
}

// Four products of 32-bit halves; the middle ones overlap both words of the result.
constexpr Wide multiply(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t aLow = a & kLowHalf, aHigh = a >> 32;
    const std::uint64_t bLow = b & kLowHalf, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow, lowHigh = aLow * bHigh;
    const std::uint64_t highLow = aHigh * bLow, highHigh = aHigh * bHigh;
    // Below 3 × 2^32: cannot overflow.
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & kLowHalf) + (highLow & kLowHalf);
    return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
            middle << 32 | (lowLow & kLowHalf)};
}

// 0 ≤ distance ≤ 127
constexpr Wide shiftLeft(Wide w, int distance) {
    assert(distance >= 0 && distance < 128);
    if (distance == 0)
        return w;
    if (distance >= 64)
        return {w.low << (distance - 64), 0};
    return {w.high << distance | w.low >> (64 - distance), w.low << distance};
}

// distance ≥ 0
constexpr Wide shiftRightSticky(Wide w, int distance) {
    assert(distance >= 0);
    if (distance == 0)
        return w;
    if (distance >= 128)
        return {0, w == Wide{} ? 0U : 1U};
    if (distance >= 64) {
        const int within = distance - 64;
        const bool lost = w.low != 0 || (within != 0 && w.high << (64 - within) != 0);
        return {0, w.high >> within | (lost ? 1U : 0U)};
    }
    const bool lost = w.low << (64 - distance) != 0;
    return {w.high >> distance, (w.high << (64 - distance) | w.low >> distance) | (lost ? 1U : 0U)};
}

// Long division in base 2^32, the divisor first shifted until its top bit is set, so that each
// of the two quotient digits guessed from the leading digits is at most two too large.
// dividend.high < divisor, so that the quotient fits in 64 bits.
constexpr Division divide(Wide dividend, std::uint64_t divisor) {
    assert(dividend.high < divisor);
    const int shift = std::countl_zero(divisor);
    const std::uint64_t d = divisor << shift;
    const std::uint64_t dHigh = d >> 32, dLow = d & kLowHalf;
    // dividend × 2^shift as three digits: top (64 bits, below d), then two 32-bit digits.
    const Wide n = shiftLeft(dividend, shift);
    const std::uint64_t nDigit1 = n.low >> 32, nDigit0 = n.low & kLowHalf;

    // The quotient digit of top × 2^32 + next, whose quotient is below 2^32; and what remains.
    const auto digit = [dHigh, dLow, d](std::uint64_t top, std::uint64_t next) -> Division {
        std::uint64_t q = top / dHigh;
        std::uint64_t r = top % dHigh;
        while (q > kLowHalf || q * dLow > (r << 32 | next)) {
            --q;
            r += dHigh;
            if (r > kLowHalf)
                break;
        }
        return {q, (top << 32 | next) - q * d}; // modulo 2^64: the true remainder is below d
    };
    const Division upper = digit(n.high, nDigit1);
    const Division lower = digit(upper.remainder, nDigit0);
    return {upper.quotient << 32 | lower.quotient, lower.remainder >> shift};
}

} // namespace portable

#if KELMORA_NATIVE_WIDE

using Native = unsigned __int128;

constexpr Native native(Wide w) {
    return Native{w.high} << 64 | w.low;
}
constexpr Wide fromNative(Native n) {
    return {static_cast<std::uint64_t>(n >> 64), static_cast<std::uint64_t>(n)};
}

constexpr Wide add(Wide a, Wide b) {
    return fromNative(native(a) + native(b));
}
constexpr Wide subtract(Wide a, Wide b) {
    return fromNative(native(a) - native(b));
}
constexpr Wide multiply(std::uint64_t a, std::uint64_t b) {
    return fromNative(Native{a} * b);
}
constexpr Wide shiftLeft(Wide w, int distance) {
    assert(distance >= 0 && distance < 128);
    return fromNative(native(w) << distance);
}
constexpr Wide shiftRightSticky(Wide w, int distance) {
    assert(distance >= 0);
    const Native n = native(w);
    if (distance >= 128)
        return {0, n != 0 ? 1U : 0U};
    const bool lost = (n & ((Native{1} << distance) - 1)) != 0;
    return fromNative(n >> distance | Native{lost});
}
constexpr Division divide(Wide dividend, std::uint64_t divisor) {
    assert(dividend.high < divisor);
    const Native n = native(dividend);
    return {static_cast<std::uint64_t>(n / divisor), static_cast<std::uint64_t>(n % divisor)};
}

#else

using portable::add;
using portable::divide;
using portable::multiply;
using portable::shiftLeft;
using portable::shiftRightSticky;
using portable::subtract;

#endif

} // namespace kelmora::wide
