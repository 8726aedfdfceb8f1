#include "window/kernel/heap_trim.h"

namespace kelmora {

// This C library has no call that gives freed pages back: they stay for later allocations.
void releaseFreedMemory() {}

} // namespace kelmora
