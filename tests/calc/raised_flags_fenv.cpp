#include "tests/calc/raised_flags.h"

#include <cfenv>

namespace kelmora::test {

bool raiseFloatingPointFlags() {
    std::feraiseexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
    return true;
}

void clearFloatingPointFlags() {
    std::feclearexcept(FE_ALL_EXCEPT);
}

} // namespace kelmora::test
