#include "app/console.h"

namespace kelmora {

void reachParentConsole() {
    // A program started from a terminal inherits it as its standard streams.
}

} // namespace kelmora
