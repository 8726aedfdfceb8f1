#include "tests/calc/raised_flags.h"

namespace kelmora::test {

bool raiseFloatingPointFlags() {
    // WebAssembly's floating point has no exception flags: nothing to raise.
    return false;
}

void clearFloatingPointFlags() {}

} // namespace kelmora::test
