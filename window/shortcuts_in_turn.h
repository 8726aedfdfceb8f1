#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

namespace kelmora {

// Keeps the shortcuts of `window` in their place among the keys typed into it. While a screen
// reader listens, Qt's accessibility bridge holds each key press and release that reaches the
// window until the reader answers, then posts it again; a shortcut, though, is looked up as its
// key arrives. Typing "x" and then Alt+Y quickly would run Alt+Y's command while "x" is still
// held, on the old text. So while presses are held, a newly arriving key is kept from the
// shortcut lookup: its own press is then held behind the others, and Qt looks the shortcut up
// when that press is posted again, in turn.
//
// What shows a press is held: Qt asks the window (ShortcutOverride) before the press comes, and
// the press then reaches a widget at once, or a shortcut takes it, or neither (held).
//
// Keys typed after an access key that opens a box are held for this window too; they come back
// once the box is open and go to the box, where the keyboard is by then.
class ShortcutsInTurn : public QObject {
    Q_OBJECT
public:
    explicit ShortcutsInTurn(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool onArrival(QKeyEvent* override);
    bool onPressReachingWidget(QKeyEvent* press);
    void onPressDeliveredAgain();
    bool toBoxOpenSince(QEvent* key);

    // The last key asked about, until it is known whether its press was held.
    enum class Pending { None, ShortcutMayTakeIt, KeptFromShortcuts };

    QWidget* window_;
    int held_ = 0;
    Pending pending_ = Pending::None;
};

} // namespace kelmora
