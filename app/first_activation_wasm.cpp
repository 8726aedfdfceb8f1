#include "app/first_activation.h"

#include <QWidget>

namespace kelmora {

void activateFirstWindow(QWidget& window) {
    // Qt's wasm platform (6.8) activates no window it shows, so keys would reach none until a
    // click on an entry.
    window.activateWindow();
}

} // namespace kelmora
