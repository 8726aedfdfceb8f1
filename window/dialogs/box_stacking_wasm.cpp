#include "window/dialogs/box_stacking.h"

#include <QWidget>

namespace kelmora {

void keepHiddenBoxInactive(QWidget& box) {
    // Qt's wasm platform activates a new window unless it is to show without activating.
    box.setAttribute(Qt::WA_ShowWithoutActivating);
}

void bringBoxForward(QWidget& box) {
    box.raise();
    box.activateWindow();
}

} // namespace kelmora
