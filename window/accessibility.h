#pragma once

class QString;
class QWidget;

namespace kelmora {

// Makes the window and what it shows known to assistive tools, for the whole process: the main
// window as a frame; each entry as editable text read whole; the menu bar as a menu bar whose
// children are its shown items, each a menu item that can be pressed; each box as a modal alert
// whose message is its one label. Call once, at start-up, before the first window is made.
void installAccessibility();

// Tells a screen reader `message` about what `source` now shows, to be spoken without the
// keyboard focus moving. Nothing when no assistive tool listens.
void announce(QWidget* source, const QString& message);

} // namespace kelmora
