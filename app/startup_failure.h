#pragma once

#include <QString>

namespace kelmora {

// What differs by platform when start-up fails; the build picks one of startup_failure_posix.cpp
// and startup_failure_windows.cpp.

// The package to install for Qt's platform plugin `plugin` when it is missing, or nothing where
// no package provides it.
QString packageOfPlatformPlugin(const QString& plugin);

// Tells the user that the program cannot start and why (one line), where they will see it.
void tellStartupFailure(const QString& reason);

} // namespace kelmora
