/*
 * A timer on the application object polls for the active modal window, and keeps firing inside a
 * box's nested event loop. Queued handlers take one window each, in order; a window that finds no
 * handler gets a grace period, then fails the test and is closed. Both outcomes mark the window as
 * handled, so later polls leave it alone.
 */
#include "tests/support/modal_guard.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>

namespace kelmora::test {

namespace {

constexpr int kPollMilliseconds = 10;
constexpr int kUnexpectedModalMilliseconds = 3000;

struct Guard {
    std::deque<std::function<void(QWidget*)>> handlers;
    QPointer<QWidget> current;
    QDeadlineTimer unexpectedSince;
    QPointer<QWidget> handled;
};

Guard& guard() {
    static Guard instance;
    return instance;
}

void poll() {
    Guard& g = guard();
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == g.handled)
        return;
    if (!g.handlers.empty()) {
        // The handler leaves the queue and the window is marked before the call, because a handler
        // that spins the event loop lets poll() run again inside it.
        auto handle = std::move(g.handlers.front());
        g.handlers.pop_front();
        g.handled = modal;
        handle(modal);
        return;
    }
    if (modal != g.current) {
        g.current = modal;
        g.unexpectedSince.setRemainingTime(kUnexpectedModalMilliseconds);
    } else if (g.unexpectedSince.hasExpired()) {
        ADD_FAILURE() << "unexpected modal window \"" << modal->windowTitle().toStdString()
                      << "\" was open; closed it";
        g.handled = modal;
        modal->close();
    }
}

} // namespace

void handleNextModal(std::function<void(QWidget*)> handle) {
    guard().handlers.push_back(std::move(handle));
}

bool modalHandlerPending() {
    return !guard().handlers.empty();
}

void installModalGuard() {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, poll);
    timer->start(kPollMilliseconds);
}

} // namespace kelmora::test
