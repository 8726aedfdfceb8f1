#pragma once

namespace kelmora {

// Makes the window and what it shows known to assistive tools, for the whole process: the main
// window as a frame; each entry as editable text read whole; the menu bar as a menu bar whose
// children are its shown items, each a menu item that can be pressed; each box as a modal alert
// whose message is its one label. Call once, at start-up, before the first window is made.
// The factory installed here picks the interface; each family has a file of its own below it
// (window/accessible/*_accessible.h), as Qt keeps one accessible class per kind of widget.
void installAccessibility();

} // namespace kelmora
