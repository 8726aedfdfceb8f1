#pragma once

class QWidget;

namespace kelmora {

// Completes the showing of the program's window where the platform leaves part of it undone. In
// the browser, Qt's wasm platform neither activates the window (keys would reach it only after a
// click on an entry) nor puts its frame at the place asked for. Elsewhere the window system does
// both. The build picks one of shown_window_native.cpp and shown_window_wasm.cpp.
void completeShowing(QWidget& window);

} // namespace kelmora
