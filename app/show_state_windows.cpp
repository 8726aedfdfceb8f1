#include "app/show_state.h"

#include <windows.h>

namespace kelmora {

// Works around Qt's windows plugin (QWindowsWindow::show_sys, Qt 6.4.2, the Qt the Windows build
// carries): it shows a top-level window with a command made from the window's own state alone
// (SW_SHOWNORMAL, SW_SHOWMAXIMIZED, SW_SHOWMINNOACTIVE), never SW_SHOWDEFAULT, and never reads
// the process's start-up information, so a shortcut set to open maximised, or "start /max",
// would open the window normal. The program reads that information itself and sets the state
// before the window is shown. This file can go once the plugin honours the start-up
// information's wShowWindow (check again whenever scripts/windows-toolchain moves to a new Qt).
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
