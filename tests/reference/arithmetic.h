#pragma once

// The references our extended arithmetic is compared with, one operation at a time: the x87 unit
// where there is one, and GNU MPFR everywhere. Operands are valid extended numbers (no NaN
// operands).

#include "calc/extended.h"
#include "tests/support/extended_operation.h"

#include <optional>

namespace kelmora::reference {

using test::Operation;

// Whether this processor has an x87 unit; where it has none, the x87 answers are empty.
bool haveX87();

// With long double and the x87 unit's condition flags.
std::optional<Rounded<Extended>> x87(Operation operation, Extended a, Extended b);
std::optional<Rounded<double>> x87ToDouble(Extended x);
std::optional<bool> x87Below(Extended a, Extended b);
std::optional<Extended> x87FromDouble(double value);

// With the extended format emulated by MPFR (mpfr_extended.h).
Rounded<Extended> mpfr(Operation operation, Extended a, Extended b);
Rounded<double> mpfrToDouble(Extended value);

// Same bits and conditions; any two NaNs count as equal (MPFR keeps no sign or payload).
bool sameOutcome(const Rounded<Extended>& a, const Rounded<Extended>& b);
bool sameOutcome(const Rounded<double>& a, const Rounded<double>& b);

} // namespace kelmora::reference
