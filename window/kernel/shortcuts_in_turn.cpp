#include "window/kernel/shortcuts_in_turn.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace kelmora {

namespace {

// Modifiers alone are never shortcuts, so there is nothing to keep in turn.
bool isModifier(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        return true;
    default:
        return false;
    }
}

} // namespace

ShortcutsInTurn::ShortcutsInTurn(QWidget* window) : QObject(window), window_(window) {
    // Keys come to the window-system window, which exists only once the window is shown, and
    // shortcuts' events go to the shortcuts, so the application's events are watched.
    qApp->installEventFilter(this);
}

bool ShortcutsInTurn::eventFilter(QObject* watched, QEvent* event) {
    const bool toWindow = window_->windowHandle() && watched == window_->windowHandle();
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // The bridge holds only presses and releases, so this is the key as it arrives.
        if (toWindow && event->spontaneous())
            return onShortcutOverride(static_cast<QKeyEvent*>(event));
        break;
    case QEvent::Shortcut:
        if (pending_ == Pending::ShortcutMayTakeIt)
            pending_ = Pending::None;
        break;
    case QEvent::KeyPress:
        // At the window the bridge may still take a press; one that reaches a widget has passed
        // it. Presses posted again go to the window, and the bridge lets them pass.
        if (toWindow && !event->spontaneous()) {
            onReplayedPress();
            return sendToActiveModal(event);
        }
        if (watched->isWidgetType() && event->spontaneous() &&
            static_cast<QWidget*>(watched)->window() == window_)
            return onSpontaneousPressAtWidget(static_cast<QKeyEvent*>(event));
        break;
    case QEvent::KeyRelease:
        if (toWindow && !event->spontaneous())
            return sendToActiveModal(event);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool ShortcutsInTurn::onShortcutOverride(QKeyEvent* override) {
    if (pending_ != Pending::None)
        ++held_; // the last key's press went neither to a widget nor to a shortcut
    if (held_ == 0 || isModifier(override->key())) {
        pending_ = Pending::ShortcutMayTakeIt;
        return false;
    }
    // Taken as overridden, the key comes as a press, which the bridge holds after the others;
    // posted again, Qt asks the focused widget and the shortcuts then.
    override->accept();
    pending_ = Pending::KeptFromShortcuts;
    return true;
}

bool ShortcutsInTurn::onSpontaneousPressAtWidget(QKeyEvent* press) {
    // A press passing at once shows that nothing holds keys now.
    held_ = 0;
    const bool kept = pending_ == Pending::KeptFromShortcuts;
    pending_ = Pending::None;
    if (!kept)
        return false;
    // Kept from the shortcuts, yet not held: deliver it again, as the bridge would have, so
    // that Qt looks up its shortcut.
    QCoreApplication::postEvent(window_->windowHandle(), press->clone());
    return true;
}

bool ShortcutsInTurn::sendToActiveModal(QEvent* key) {
    // A key typed after an access key that opens a box is held for this window, and comes back
    // once the box is open, which would block it: it goes where the keyboard is now, the box.
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal->window() == window_ || !modal->windowHandle())
        return false;
    QCoreApplication::sendEvent(modal->windowHandle(), key);
    return true;
}

void ShortcutsInTurn::onReplayedPress() {
    // The bridge posts presses in the order they came, so this is the oldest held.
    if (held_ > 0)
        --held_;
    else
        pending_ = Pending::None;
}

} // namespace kelmora
