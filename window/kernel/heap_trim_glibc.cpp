#include "window/kernel/heap_trim.h"

#include <malloc.h>

namespace kelmora {

void releaseFreedMemory() {
    malloc_trim(0);
}

} // namespace kelmora
