#include "window/dialogs/box_run.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <memory>
#include <vector>

namespace kelmora {

namespace {

// Holds the keys the application is sent while `box` is closed but its exec() has not returned.
class KeysAfterClosing : public QObject {
public:
    explicit KeysAfterClosing(const QDialog& box) : box_(box) { qApp->installEventFilter(this); }

    // Posts the held keys, in their order, to what has the keyboard now: posted presses pass
    // the shortcut map again (QApplication::notify), so access keys work as typed.
    void giveBack() {
        qApp->removeEventFilter(this);
        for (std::unique_ptr<QKeyEvent>& key : held_) {
            QObject* target = QGuiApplication::focusObject();
            if (!target && box_.parentWidget())
                target = box_.parentWidget()->window();
            if (target)
                QCoreApplication::postEvent(target, key.release());
        }
        held_.clear();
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
        case QEvent::KeyRelease: {
            const auto* key = static_cast<const QKeyEvent*>(event);
            held_.push_back(std::make_unique<QKeyEvent>(key->type(), key->key(), key->modifiers(),
                                                        key->text(), key->isAutoRepeat(),
                                                        key->count()));
            return true;
        }
        default:
            return false;
        }
    }

private:
    const QDialog& box_;
    std::vector<std::unique_ptr<QKeyEvent>> held_;
};

} // namespace

void runBox(QDialog& box) {
    KeysAfterClosing keys(box);
    box.exec();
    keys.giveBack();
}

} // namespace kelmora
