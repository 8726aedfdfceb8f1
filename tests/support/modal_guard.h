#pragma once

#include <QWidget>
#include <functional>

namespace kelmora::test {

// Runs `handle` on the next modal window that opens. The handler must close the window.
void handleNextModal(std::function<void(QWidget*)> handle);

// True while a handler given to handleNextModal has not yet run.
bool modalHandlerPending();

// Watches for modal windows no test asked for: such a window fails the running test and is
// closed, so that a test never hangs on a box.
void installModalGuard();

} // namespace kelmora::test
