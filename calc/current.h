#pragma once

#include "calc/extended.h"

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
// Examples: 1 and 1.00000000009 are accepted; 1.0000000001 and 2 are refused.
bool isDemandCoefficientAccepted(double demandCoefficient);

// The working current I = Kx × Pe / (Va × cosφ), computed as (Pe × Kx) ÷ (Va × cosφ) with
// extended intermediates and rounded to a double. Throws the division-by-zero, invalid-operation
// or overflow failure; a result too small for a double silently becomes a denormal or zero.
//
// Worked examples (Kx, cosφ, Va, Pe):
//   0.9, 0.9, 658.1793, 20000   30.386856590597727, written 30.39
//   1, 1, 1, 0.125              0.125 exactly
//   0.5, 1, 1, 1e20             5e19 exactly
//   0.6, 0.75, 10000, 19500     1.5599999999999998: (Pe × Kx) ÷ (Va × cosφ) in this order; other
//                               orders of the same operations give 1.5600000000000001
//   1, 1, 1e300, 1e-10          9.9999999999999694e-311, a subnormal double, no failure
//   0.9, 0.9, 0, 20000          the division-by-zero failure
//   0.9, 0.9, 0, 0              the invalid-operation failure: 0 ÷ 0
//   0.9, 1e-300, 1e-300, 1e300  the overflow failure: beyond the double range
double workingCurrent(const LoadValues& values);

} // namespace kelmora
