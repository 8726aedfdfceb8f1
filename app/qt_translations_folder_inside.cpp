#include "app/qt_translations_folder.h"

namespace kelmora {

QString qtTranslationsFolder() {
    // Compiled in by app/CMakeLists.txt.
    return QStringLiteral(":/qt-translations");
}

} // namespace kelmora
