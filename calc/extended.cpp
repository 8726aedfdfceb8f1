#include "extended.h"

#include "failure.h"

#include <cfenv>
#include <fpu_control.h>

namespace kelmora {

void prepareExtendedArithmetic() {
    const fpu_control_t word = _FPU_MASK_IM | _FPU_MASK_DM | _FPU_MASK_ZM | _FPU_MASK_OM |
                               _FPU_MASK_UM | _FPU_MASK_PM | _FPU_EXTENDED | _FPU_RC_NEAREST;
    _FPU_SETCW(word);
    std::fesetround(FE_TONEAREST);
    clearConditions();
}

void clearConditions() noexcept {
    asm volatile("" : : : "memory");
    std::feclearexcept(FE_ALL_EXCEPT);
}

void throwOnConditions() {
    asm volatile("" : : : "memory");
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    clearConditions();
    if (raised & FE_INVALID)
        throw failures::invalidOperation();
    if (raised & FE_DIVBYZERO)
        throw failures::divisionByZero();
    if (raised & FE_OVERFLOW)
        throw failures::overflow();
}

} // namespace kelmora
