#pragma once

#include <Qt>

namespace kelmora {

// How the one who started the program asked for its window to be shown: maximised, minimised
// or in its normal state (Qt::WindowNoState). Where the system has no such request, always the
// normal state. The build picks one of show_state_posix.cpp and show_state_windows.cpp.
Qt::WindowState requestedShowState();

} // namespace kelmora
