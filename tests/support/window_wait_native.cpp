#include "tests/support/window_wait.h"

#include <QTest>

namespace kelmora::test {

bool waitUntil(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition);
}

bool waitForWindowExposed(QWidget* window) {
    return QTest::qWaitForWindowExposed(window);
}

} // namespace kelmora::test
