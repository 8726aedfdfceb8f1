#pragma once

class QWidget;

namespace kelmora {

// How a box's native window takes its place among the program's windows. Where the window
// system stacks and activates windows, it puts a box it shows on top with the keyboard, and
// leaves a hidden one alone. Qt's wasm platform (6.8) does that itself, and wrongly: it
// activates every new native window, a hidden one too, taking the keyboard from the window it is
// made over, and shows a box made earlier where it was made, beneath that window, which the
// window's activation raised. The build picks one of box_stacking_native.cpp and
// box_stacking_wasm.cpp.

// Call before a hidden box's native window is made.
void keepHiddenBoxInactive(QWidget& box);

// Call as the box is shown.
void bringBoxForward(QWidget& box);

} // namespace kelmora
