#include "app/show_state.h"

namespace kelmora {

Qt::WindowState requestedShowState() {
    // X11 and Wayland hand a program no show state: the window manager decides.
    return Qt::WindowNoState;
}

} // namespace kelmora
