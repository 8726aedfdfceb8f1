#include "app/plugin_package.h"

namespace kelmora {

QString packageOfPlatformPlugin(const QString&) {
    // The program carries its platform plugins inside itself; no package adds one.
    return {};
}

} // namespace kelmora
