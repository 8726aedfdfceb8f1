#include "startup.h"

#include "calc/extended.h"
#include "decimal_separator.h"
#include "title.h"

#include <QApplication>
#include <QIcon>

namespace kelmora {

void prepareApplication() {
    prepareExtendedArithmetic();
    applicationTitle();
    startDecimalSeparator();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
}

} // namespace kelmora
