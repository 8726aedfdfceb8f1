#pragma once

class QString;
class QWidget;

namespace kelmora {

// The boxes a window holds ready, and how a box is shown (the box: window/dialogs/message_box.h).

// Makes a hidden box of each kind ready over `window` once it has first been drawn, so that
// even its first box is shown without making a native window.
void holdBoxesReady(QWidget* window);

// Shows the information box and returns when it is dismissed. Over a window, the box is one
// the window made ready beforehand when there is one.
void showInformation(QWidget* parent, const QString& text);

// Shows a failure's message in the error box and returns when it is dismissed.
void showError(QWidget* parent, const QString& message);

} // namespace kelmora
