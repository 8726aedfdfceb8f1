#pragma once

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

namespace kelmora {

// Tells when Alt is pressed and released on its own in the window of `widget`: no other key and
// no click in between, and the window kept the keyboard. That is how a keyboard user reaches a
// window's menu bar. A press counts only while `widget` is visible and enabled.
//
// Keys may reach the window late and twice over, through Qt's AT-SPI bridge (Qt 6.4 and 6.8):
// while a screen reader listens for keys, QSpiApplicationAdaptor::eventFilter holds each
// spontaneous KeyPress and KeyRelease until the reader answers NotifyListenersSync, then posts
// it again. Shortcuts, though, act on a press as it comes, in
// QWindowSystemInterface::handleShortcutEvent, before the bridge sees the press. Alt+T arrives
// as the ShortcutOverride of Alt going down, T taken by its shortcut, and only then the held Alt
// press and release, with no T between them. So a press is followed from the moment Alt first
// goes down until it comes up, and Alt's press posted again on the way is that same press, not
// a new lone one. It can go with the bridge's holding of keys (see
// window/kernel/shortcuts_in_turn.h).
//
// The order of the application's event filters, and what a posted key means: window/tform1.cpp.
class LoneAltWatcher : public QObject {
    Q_OBJECT
public:
    explicit LoneAltWatcher(QWidget* widget);

    // Watches the window `widget` is in now; call it again when the widget moves to another.
    void watchWindow();

signals:
    void released();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void beginPress(const QKeyEvent* press);
    void followPress(const QEvent* event);
    void endPress();

    QWidget* widget_;
    QPointer<QWidget> watchedWindow_;
    bool altDown_ = false; // a press of Alt is followed
    bool alone_ = false;   // and nothing has come between yet
};

} // namespace kelmora
