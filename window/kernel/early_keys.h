#pragma once

#include <QObject>
#include <memory>
#include <vector>

class QKeyEvent;
class QWidget;

namespace kelmora {

// Keeps the keys that reach `window` before Qt has made it the active window, and delivers them
// again, in order, once it is.
//
// Works around Qt's Wayland plugin (qtwayland 6.4 and 6.8, src/client/qwaylanddisplay.cpp): the
// compositor sends a new window the keyboard focus (wl_keyboard.enter) and the keys typed into it
// in one go, but QWaylandDisplay::handleKeyboardFocusChanged only asks for a round trip
// (requestWaylandSync, a wl_display_sync), and the window is activated in its callback,
// handleWaylandSync, through QWindowSystemInterface::handleWindowActivated (6.4;
// handleFocusWindowChanged in 6.8). The keys come first: until QApplication::activeWindow() is
// the window, QShortcutMap matches none of its shortcuts (qWidgetShortcutContextMatcher asks
// for the active window), the keys go to its focused entry as text or nowhere, and an Alt+Z typed
// as the window appears is lost, more often on a loaded machine. It can go once the plugin
// activates the window before it delivers the keys sent with the focus.
//
// The order of the application's event filters, and what a posted key means: window/tform1.cpp.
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
