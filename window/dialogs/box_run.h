#pragma once

class QDialog;

namespace kelmora {

// Shows `box` modally and returns once it is dismissed (QDialog::exec()). In the browser, Qt's
// wasm platform (6.8, with emscripten's asyncify) returns from exec() only on a later turn of
// the browser's event loop, while the keys typed meanwhile are handled at once: one that opens
// a box would find the closing one still running ("QDialog::exec: Recursive call detected")
// and open nothing. There the keys that come between the box's closing and that return are held
// and given back in their order once it has returned, as the desktop's event loop takes them.
// The build picks one of box_run_native.cpp and box_run_wasm.cpp.
void runBox(QDialog& box);

} // namespace kelmora
