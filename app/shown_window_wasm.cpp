#include "app/shown_window.h"

#include <QWidget>

namespace kelmora {

void completeShowing(QWidget& window) {
    // Before a window is shown, Qt's wasm platform (6.8) knows no frame and puts the client
    // area where the frame was asked to go. Asked again now that the frame is known, the frame
    // goes there.
    window.move(window.geometry().topLeft());
    // It activates no window it shows.
    window.activateWindow();
}

} // namespace kelmora
