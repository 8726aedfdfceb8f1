#pragma once

// The operations of the extended arithmetic that the references are asked about, and our own
// arithmetic for each, so that a test puts the same question to both.

#include "calc/extended.h"

namespace kelmora::test {

enum class Operation { add, multiply, divide };

inline Rounded<Extended> apply(Operation operation, Extended a, Extended b) {
    switch (operation) {
    case Operation::add:
        return add(a, b);
    case Operation::multiply:
        return multiply(a, b);
    case Operation::divide:
        return divide(a, b);
    }
    return {};
}

} // namespace kelmora::test
