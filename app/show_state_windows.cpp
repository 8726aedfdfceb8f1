#include "app/show_state.h"

#include <windows.h>

namespace kelmora {

Qt::WindowState requestedShowState() {
    // The show state a shortcut or "start /max" hands over, in the process's start-up
    // information.
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    if (!(startup.dwFlags & STARTF_USESHOWWINDOW))
        return Qt::WindowNoState;
    switch (startup.wShowWindow) {
    case SW_SHOWMAXIMIZED:
        return Qt::WindowMaximized;
    // Qt shows a window that starts minimised without activating it (SW_SHOWMINNOACTIVE), as
    // asked for by the first of these; the others ask for a minimised window as well.
    case SW_SHOWMINNOACTIVE:
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_FORCEMINIMIZE:
        return Qt::WindowMinimized;
    default:
        return Qt::WindowNoState;
    }
}

} // namespace kelmora
