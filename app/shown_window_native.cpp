#include "app/shown_window.h"

namespace kelmora {

void completeShowing(QWidget&) {
    // The window manager places the frame and activates the new window, or leaves that to the
    // user's focus rules.
}

} // namespace kelmora
