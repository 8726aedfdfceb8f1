#include "window/lone_alt_watcher.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace kelmora {

namespace {

// Alt going down on its own. Platforms differ in whether that press already carries the Alt
// modifier, so both count.
bool isLoneAltPress(const QKeyEvent* event) {
    return event->key() == Qt::Key_Alt &&
           (event->modifiers() & ~Qt::KeyboardModifiers(Qt::AltModifier)) == Qt::NoModifier;
}

} // namespace

LoneAltWatcher::LoneAltWatcher(QWidget* widget) : QObject(widget), widget_(widget) {
    watchWindow();
}

void LoneAltWatcher::watchWindow() {
    QWidget* current = widget_->window();
    if (watchedWindow_ == current)
        return;
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(this);
    watchedWindow_ = current;
    current->installEventFilter(this);
}

bool LoneAltWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (pressedAlone_) {
        followPress(event);
    } else if (watched == watchedWindow_ && event->type() == QEvent::ShortcutOverride &&
               widget_->isVisible() && widget_->isEnabled() &&
               isLoneAltPress(static_cast<QKeyEvent*>(event))) {
        // What ends the press (another key, a click) may reach any window, so the whole
        // application is watched until Alt comes up.
        pressedAlone_ = true;
        qApp->installEventFilter(this);
    }
    return QObject::eventFilter(watched, event);
}

void LoneAltWatcher::followPress(QEvent* event) {
    bool altReleased = false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt) {
            if (event->type() != QEvent::KeyRelease)
                return; // Alt is still held, or repeats
            altReleased = true;
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::FocusOut:
    case QEvent::WindowDeactivate:
        break;
    default:
        return;
    }
    pressedAlone_ = false;
    qApp->removeEventFilter(this);
    if (altReleased)
        emit released();
}

} // namespace kelmora
