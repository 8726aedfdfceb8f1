#pragma once

class QWidget;

namespace kelmora {

// Gives the keyboard to the program's window once it is shown, where nothing else would: in the
// browser the page gives Qt's window no focus of its own. Elsewhere the window system
// activates the window it maps. The build picks one of first_activation_native.cpp and
// first_activation_wasm.cpp.
void activateFirstWindow(QWidget& window);

} // namespace kelmora
