#include "app/process_end.h"

#include <QCoreApplication>
#include <emscripten.h>

namespace kelmora {

void endProcessWithApplication() {
    // Qt's wasm event loop (6.8) leaves main() for the browser's and never comes back, so the
    // program ends here: the runtime's exit reaches the page's loader, which says so.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { emscripten_force_exit(0); });
}

} // namespace kelmora
