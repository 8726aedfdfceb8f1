#pragma once

#include <QString>

namespace kelmora {

// The folder that holds Qt's own translations (qtbase_*.qm): the installed Qt's on Linux; inside
// the program on Windows and in the browser, where no Qt is installed beside it. The build picks
// one of qt_translations_folder_posix.cpp and qt_translations_folder_inside.cpp.
QString qtTranslationsFolder();

} // namespace kelmora
