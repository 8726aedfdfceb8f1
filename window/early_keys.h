#pragma once

#include <QObject>
#include <memory>
#include <vector>

class QKeyEvent;
class QWidget;

namespace kelmora {

// Keeps the keys that reach `window` before Qt has made it the active window, and delivers them
// again, in order, once it is. On Wayland the compositor sends a new window the keyboard focus,
// its activation and the keys typed into it in one go, but Qt makes the window the application's
// active window only after a further round trip to the compositor; until then none of the
// window's shortcuts match, the keys go to its focused entry as text or nowhere, and an Alt+Z
// typed as the window appears is lost, more often on a loaded machine.
class EarlyKeys : public QObject {
    Q_OBJECT
public:
    explicit EarlyKeys(QWidget* window);
    ~EarlyKeys() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    std::vector<std::unique_ptr<QKeyEvent>> held_;
};

} // namespace kelmora
