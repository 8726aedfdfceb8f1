#include "app/bundled_faces.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace kelmora {

void addBundledFaces() {
    // Qt for WebAssembly (6.8) has DejaVu only, which has no Chinese character: the build
    // compiles in a part of a Chinese face (tools/subset_face.py), the window's Song face's
    // stand-in here.
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/faces/chinese.ttf"));
    for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
        QFont::insertSubstitution(QStringLiteral("宋体"), family);
        QFont::insertSubstitution(QStringLiteral("SimSun"), family);
    }
}

} // namespace kelmora
