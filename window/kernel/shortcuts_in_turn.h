#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

namespace kelmora {

// Keeps the shortcuts of `window` in their place among the keys typed into it.
//
// Works around Qt's AT-SPI bridge (Qt 6.4 and 6.8, src/gui/accessible/linux): while a screen
// reader listens for keys, QSpiApplicationAdaptor::eventFilter, an application-wide filter,
// takes each spontaneous KeyPress and KeyRelease, asks the reader through the registry's
// DeviceEventController.NotifyListenersSync, and posts the key again with
// QCoreApplication::postEvent once the reader answers that it let the key pass. The shortcut
// map, though, is looked up as a key arrives: QGuiApplicationPrivate::processKeyEvent calls
// QWindowSystemInterface::handleShortcutEvent, which sends the window a ShortcutOverride and
// then tries QShortcutMap::tryShortcut, before the press itself is sent, and so before the
// bridge holds it. Typing "x" and then Alt+Y quickly would run Alt+Y's command while "x" is
// still held, on the old text. So while presses are held, a newly arriving key's
// ShortcutOverride is accepted, which keeps it from the shortcut map: its own press is then
// held behind the others, and when it is posted again QApplication::notify sends it as a
// ShortcutOverride once more (qt_sendShortcutOverrideEvent), now in turn. It can go once the
// bridge holds ShortcutOverride with the keys, or looks shortcuts up as it posts them.
//
// What shows a press is held: handleShortcutEvent's ShortcutOverride comes first, and the press
// then reaches a widget at once, or a shortcut takes it (QEvent::Shortcut), or neither (held).
//
// Keys typed after an access key that opens a box are held for this window too; they come back
// once the box is open, when QWidgetWindow::handleKeyEvent would drop them as blocked by it
// (qt_try_modal), and go to the box, where the keyboard is by then.
//
// The order of the application's event filters, and what a posted key means: window/tform1.cpp.
class ShortcutsInTurn : public QObject {
    Q_OBJECT
public:
    explicit ShortcutsInTurn(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool onShortcutOverride(QKeyEvent* override);
    bool onSpontaneousPressAtWidget(QKeyEvent* press);
    void onReplayedPress();
    bool sendToActiveModal(QEvent* key);

    // The last key asked about, until it is known whether its press was held.
    enum class Pending { None, ShortcutMayTakeIt, KeptFromShortcuts };

    QWidget* window_;
    int held_ = 0;
    Pending pending_ = Pending::None;
};

} // namespace kelmora
