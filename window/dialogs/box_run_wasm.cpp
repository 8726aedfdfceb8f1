#include "window/dialogs/box_run.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <deque>
#include <memory>

namespace kelmora {

namespace {

// Gives held keys back one at a time, each on a turn of the event loop of its own, to what has
// the keyboard as it arrives: a Tab moves the focus before the next key, and a key that opens a
// box leaves the next ones to that box. Presses sent again pass the shortcut map as they arrive
// (QApplication::notify), so access keys work as typed. Deletes itself once all are given.
class KeysGivenBack : public QObject {
public:
    explicit KeysGivenBack(std::deque<std::unique_ptr<QEvent>> events)
        : QObject(qApp), events_(std::move(events)) {
        QTimer::singleShot(0, this, [this] { giveNext(); });
    }

private:
    void giveNext() {
        if (events_.empty()) {
            deleteLater();
            return;
        }
        const std::unique_ptr<QEvent> event = std::move(events_.front());
        events_.pop_front();
        // Before it is sent: should it open a box, the next keys go on while that box waits.
        QTimer::singleShot(0, this, [this] { giveNext(); });
        if (QObject* target = QGuiApplication::focusObject())
            QCoreApplication::sendEvent(target, event.get());
    }

    std::deque<std::unique_ptr<QEvent>> events_;
};

// Holds what is typed while `box` is closed but its exec() has not returned: key presses and
// releases, and the text that Qt's wasm platform brings as input method events.
class KeysAfterClosing : public QObject {
public:
    explicit KeysAfterClosing(const QDialog& box) : box_(box) { qApp->installEventFilter(this); }

    void giveBack() {
        qApp->removeEventFilter(this);
        if (!held_.empty())
            new KeysGivenBack(std::move(held_));
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (box_.isVisible())
            return false;
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Accepted, so that no shortcut runs now: the press that follows is held.
            event->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
            // Sent again with QCoreApplication::sendEvent, no longer spontaneous.
            held_.emplace_back(event->clone());
            return true;
        default:
            return false;
        }
    }

private:
    const QDialog& box_;
    std::deque<std::unique_ptr<QEvent>> held_;
};

} // namespace

void runBox(QDialog& box) {
    KeysAfterClosing keys(box);
    box.exec();
    keys.giveBack();
}

} // namespace kelmora
