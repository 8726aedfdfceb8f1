#pragma once

#include <QString>

namespace kelmora {

// The package to install for Qt's platform plugin `plugin` when it is missing, or nothing where
// no package provides it. The build picks one of plugin_package_posix.cpp and
// plugin_package_inside.cpp (Windows and the browser, where the program carries its plugins).
QString packageOfPlatformPlugin(const QString& plugin);

} // namespace kelmora
