#pragma once

#include "extended.h"

namespace kelmora {

// The four values a current is computed from.
struct LoadValues {
    double demandCoefficient; // Kx
    double powerFactor;       // cosφ
    double voltage;           // Va, three-phase
    double ratedPower;        // Pe
};

// The extended number nearest to 1.0000000001. The double nearest to 1.0000000001 lies above it
// and is refused.
inline constexpr Extended kDemandCoefficientBound =
    Extended::fromFields(0x3FFF, 0x8000000036F9BFB4);

// A demand coefficient is accepted only below 1.0000000001.
bool isDemandCoefficientAccepted(double demandCoefficient);

// The working current I = Kx × Pe / (Va × cosφ), computed as (Pe × Kx) ÷ (Va × cosφ) with
// extended intermediates and rounded to a double. Throws the division-by-zero, invalid-operation
// or overflow failure; a result too small for a double silently becomes a denormal or zero.
double workingCurrent(const LoadValues& values);

} // namespace kelmora
