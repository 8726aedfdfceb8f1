// One application object for all widget tests, on Qt's offscreen platform unless told otherwise.

#include "app/startup.h"
#include "tests/support/modal_guard.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    kelmora::prepareApplication();
    kelmora::test::installModalGuard();
    return RUN_ALL_TESTS();
}
