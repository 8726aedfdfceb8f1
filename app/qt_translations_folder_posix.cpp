#include "app/qt_translations_folder.h"

#include <QLibraryInfo>

namespace kelmora {

QString qtTranslationsFolder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

} // namespace kelmora
