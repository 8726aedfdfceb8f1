#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace kelmora {

// Tells when Alt is pressed and released on its own in the window of `widget`: no other key and
// no click in between, and the window kept the keyboard. That is how a keyboard user reaches a
// window's menu bar. A press counts only while `widget` is visible and enabled.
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
    void followPress(QEvent* event);

    QWidget* widget_;
    QPointer<QWidget> watchedWindow_;
    bool pressedAlone_ = false;
};

} // namespace kelmora
