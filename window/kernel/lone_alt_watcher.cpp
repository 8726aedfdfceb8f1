#include "window/kernel/lone_alt_watcher.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <utility>

namespace kelmora {

namespace {

bool isAltPress(const QEvent* event) {
    return (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
           static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Alt;
}

// A press as the window system reports it, as it happens. Qt's accessibility bridge delivers the
// keys it held as posted events, which are not spontaneous, and so are the shortcut checks Qt
// makes for them: those are presses already seen.
bool isFreshPress(const QKeyEvent* press) {
    return press->spontaneous() && !press->isAutoRepeat();
}

// Platforms differ in whether Alt's own press already carries the Alt modifier, so both count.
bool hasNoOtherModifier(const QKeyEvent* press) {
    return (press->modifiers() & ~Qt::KeyboardModifiers(Qt::AltModifier)) == Qt::NoModifier;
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
    // Only what widgets receive counts: on its way to them, a key may still be taken by the
    // accessibility bridge, to be delivered again later.
    if (!watched->isWidgetType())
        return false;
    if (watched == watchedWindow_ && isAltPress(event) &&
        (!altDown_ || isFreshPress(static_cast<QKeyEvent*>(event))))
        beginPress(static_cast<QKeyEvent*>(event));
    else if (altDown_)
        followPress(event);
    return QObject::eventFilter(watched, event);
}

void LoneAltWatcher::beginPress(const QKeyEvent* press) {
    alone_ = hasNoOtherModifier(press) && widget_->isVisible() && widget_->isEnabled();
    if (altDown_)
        return; // the release of the press before went elsewhere
    altDown_ = true;
    // What ends the press (another key, a click) may reach any window, so the whole application
    // is watched until Alt comes up.
    qApp->installEventFilter(this);
}

void LoneAltWatcher::followPress(const QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (static_cast<const QKeyEvent*>(event)->key() != Qt::Key_Alt)
            alone_ = false;
        else if (event->type() == QEvent::KeyRelease)
            endPress();
        // Otherwise Alt is still held, repeats, or its press is delivered again.
        break;
    case QEvent::MouseButtonPress:
    case QEvent::FocusOut:
    case QEvent::WindowDeactivate:
        alone_ = false;
        break;
    default:
        break;
    }
}

void LoneAltWatcher::endPress() {
    altDown_ = false;
    qApp->removeEventFilter(this);
    if (std::exchange(alone_, false))
        emit released();
}

} // namespace kelmora
