#include "app/plugin_package.h"

namespace kelmora {

QString packageOfPlatformPlugin(const QString& plugin) {
    // Debian's packages of Qt's platform plugins: Wayland's apart, X11's in the GUI library.
    return plugin.startsWith(u"wayland") ? QStringLiteral("qt6-wayland")
           : plugin == u"xcb"            ? QStringLiteral("libqt6gui6")
                                         : QString();
}

} // namespace kelmora
