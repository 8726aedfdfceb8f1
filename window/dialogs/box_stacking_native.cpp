#include "window/dialogs/box_stacking.h"

namespace kelmora {

// The window system stacks and activates the boxes.

void keepHiddenBoxInactive(QWidget&) {}

void bringBoxForward(QWidget&) {}

} // namespace kelmora
