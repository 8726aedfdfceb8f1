#pragma once

// The references our extended arithmetic is compared with: the x87 unit where there is one, and
// GNU MPFR everywhere. Operands are valid extended numbers (no NaN operands).

#include "calc/extended.h"

#include <optional>
#include <string>

namespace kelmora::reference {

enum class Operation { add, multiply, divide };

// Our own arithmetic, for the operation named.
Rounded<Extended> apply(Operation operation, Extended a, Extended b);

// The fields in hexadecimal ("3FFF:8000000000000000") and the conditions raised, for messages.
std::string describe(Extended x);
std::string describe(const Rounded<Extended>& r);

// Whether this processor has an x87 unit; where it has none, the x87 answers are empty.
bool haveX87();

// With long double and the x87 unit's condition flags.
std::optional<Rounded<Extended>> x87(Operation operation, Extended a, Extended b);
std::optional<Rounded<double>> x87ToDouble(Extended x);
std::optional<bool> x87Below(Extended a, Extended b);
std::optional<Extended> x87FromDouble(double value);

// With MPFR at 64 bits, the extended exponent range and subnormals emulated.
Rounded<Extended> mpfr(Operation operation, Extended a, Extended b);
Rounded<double> mpfrToDouble(Extended value);

// Same bits and conditions; any two NaNs count as equal (MPFR keeps no sign or payload).
bool sameOutcome(const Rounded<Extended>& a, const Rounded<Extended>& b);
bool sameOutcome(const Rounded<double>& a, const Rounded<double>& b);

} // namespace kelmora::reference
