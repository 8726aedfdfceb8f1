// One application object for all widget tests, on the platform test_platform.h chooses.

#include "app/startup.h"
#include "tests/support/modal_guard.h"
#include "tests/support/test_platform.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    kelmora::test::chooseTestPlatform();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    kelmora::prepareApplication();
    kelmora::test::installModalGuard();
    return RUN_ALL_TESTS();
}
