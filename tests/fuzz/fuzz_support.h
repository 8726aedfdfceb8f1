#pragma once

// Small pieces the fuzz targets share.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// Reports a broken property and stops, so that libFuzzer keeps the input that broke it.
[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The distance from |value| to the next larger double: how far a double written out and read
// back may move on its own.
inline long double doubleSpacing(double value) {
    if (value == 0 || !std::isfinite(value))
        return 0;
    return std::ldexp(1.0L, std::max(std::ilogb(value), -1022) - 52);
}
