#include "app/first_activation.h"

namespace kelmora {

void activateFirstWindow(QWidget&) {
    // The window manager activates the new window, or leaves that to the user's focus rules.
}

} // namespace kelmora
