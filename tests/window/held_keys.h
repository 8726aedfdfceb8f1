#pragma once

// A stand-in for Qt's AT-SPI bridge while a screen reader listens: it holds each key press and
// release as it reaches a window and delivers them again, in order, once the reader "answers".
// Shortcuts act on the presses as they come.

#include <QCoreApplication>
#include <QKeyEvent>
#include <memory>
#include <utility>
#include <vector>

namespace kelmora::test {

class HeldKeys : public QObject {
public:
    HeldKeys() { qApp->installEventFilter(this); }

    void answer() {
        for (auto& [target, key] : std::exchange(held_, {}))
            QCoreApplication::postEvent(target, key.release());
        QCoreApplication::processEvents();
    }

    // As when the reader goes away: keys that come now pass, those held stay until answer().
    void stopHolding() { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
            event->spontaneous() && watched->isWindowType()) {
            held_.emplace_back(watched, static_cast<QKeyEvent*>(event)->clone());
            return true;
        }
        return false;
    }

private:
    std::vector<std::pair<QObject*, std::unique_ptr<QKeyEvent>>> held_;
};

} // namespace kelmora::test
