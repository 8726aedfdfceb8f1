#include "window/kernel/program_file.h"

#include <QCoreApplication>
#include <QStringList>

namespace kelmora {

QString programFilePath() {
    // Qt (6.8) gives no path for a file that does not exist, and the browser has none.
    return QCoreApplication::arguments().value(0);
}

} // namespace kelmora
