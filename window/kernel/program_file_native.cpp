#include "window/kernel/program_file.h"

#include <QCoreApplication>

namespace kelmora {

QString programFilePath() {
    return QCoreApplication::applicationFilePath();
}

} // namespace kelmora
