#include "window/kernel/early_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace kelmora {

EarlyKeys::EarlyKeys(QWidget* window) : QObject(window), window_(window) {
    // Keys come to the window-system window, which exists only once the window is shown, so
    // the application's events are watched for it.
    qApp->installEventFilter(this);
}

EarlyKeys::~EarlyKeys() = default;

bool EarlyKeys::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Only keys as they come from the window system: those delivered again are posted, so
        // not spontaneous, and pass. The window counts as active once the application has made
        // it so, as shortcuts ask; the platform plugin may think so earlier, and
        // QWidget::isActiveWindow() asks the plugin too.
        if (event->spontaneous() && watched == window_->windowHandle() &&
            QApplication::activeWindow() != window_) {
            held_.emplace_back(static_cast<QKeyEvent*>(event)->clone());
            return true;
        }
        break;
    case QEvent::WindowActivate:
        if (watched == window_)
            for (std::unique_ptr<QKeyEvent>& key : std::exchange(held_, {}))
                QCoreApplication::postEvent(window_->windowHandle(), key.release());
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kelmora
