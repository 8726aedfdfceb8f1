#include "current.h"

#include "extended.h"

namespace kelmora {

namespace {
// Held as an extended number: the double nearest to 1.0000000001 lies above it and is refused.
constexpr Extended kDemandCoefficientBound(1.0000000001L);
} // namespace

bool isDemandCoefficientAccepted(double demandCoefficient) {
    return Extended::fromDouble(demandCoefficient) < kDemandCoefficientBound;
}

double workingCurrent(const LoadValues& values) {
    clearConditions();
    const Extended power =
        Extended::fromDouble(values.ratedPower) * Extended::fromDouble(values.demandCoefficient);
    const Extended divisor =
        Extended::fromDouble(values.voltage) * Extended::fromDouble(values.powerFactor);
    const Extended quotient = power / divisor;
    throwOnConditions();
    const double current = quotient.toDouble();
    throwOnConditions();
    return current;
}

} // namespace kelmora
