#include "tests/support/test_platform.h"

#include <QByteArray>
#include <QtGlobal>

namespace kelmora::test {

void chooseTestPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace kelmora::test
