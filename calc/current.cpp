/*
 * Computes the current in extended numbers and turns the conditions their operations hand back
 * into thrown failures.
 */
#include "calc/current.h"

#include "calc/failure.h"

namespace kelmora {

namespace {

// The first raised condition, in the order the failures are reported.
void throwOn(Conditions raised) {
    if (raised.invalid)
        throw failures::invalidOperation();
    if (raised.divisionByZero)
        throw failures::divisionByZero();
    if (raised.overflow)
        throw failures::overflow();
}

} // namespace

bool isDemandCoefficientAccepted(double demandCoefficient) {
    // Widening is exact, so the comparison sees the double's true value. NaN is below nothing and
    // is therefore refused.
    return Extended::fromDouble(demandCoefficient) < kDemandCoefficientBound;
}

double workingCurrent(const LoadValues& values) {
    const Rounded<Extended> power = multiply(Extended::fromDouble(values.ratedPower),
                                             Extended::fromDouble(values.demandCoefficient));
    const Rounded<Extended> divisor =
        multiply(Extended::fromDouble(values.voltage), Extended::fromDouble(values.powerFactor));
    const Rounded<Extended> quotient = divide(power.value, divisor.value);
    // Checked before the conversion, so that a zero divisor is reported as such. The conversion
    // then adds only the overflow of a quotient too large for a double.
    throwOn(power.raised | divisor.raised | quotient.raised);
    const Rounded<double> current = toDouble(quotient.value);
    throwOn(current.raised);
    return current.value;
}

} // namespace kelmora
