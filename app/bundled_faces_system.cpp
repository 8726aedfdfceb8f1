#include "app/bundled_faces.h"

namespace kelmora {

void addBundledFaces() {
    // The system's faces serve (fontconfig, Windows' own): the program carries none.
}

} // namespace kelmora
