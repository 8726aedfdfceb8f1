#include "tests/support/window_wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWindow>
#include <emscripten.h>

namespace kelmora::test {

bool waitUntil(const std::function<bool()>& condition) {
    const QDeadlineTimer deadline(5000);
    while (true) {
        QCoreApplication::processEvents();
        if (condition())
            return true;
        if (deadline.hasExpired())
            return false;
        // Asyncify's sleep: the browser runs its own events and frames meanwhile.
        emscripten_sleep(10);
    }
}

bool waitForWindowExposed(QWidget* window) {
    return waitUntil([window] {
        return window->windowHandle() != nullptr && window->windowHandle()->isExposed();
    });
}

} // namespace kelmora::test
