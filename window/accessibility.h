#pragma once

namespace kelmora {

// Makes the window and what it shows known to assistive tools, for the whole process: the main
// window as a frame; the menu bar as a menu bar whose children are its shown items, each a menu
// item that can be pressed; each box as a modal alert described by its message. Call once, at
// start-up, before the first window is made.
void installAccessibility();

} // namespace kelmora
