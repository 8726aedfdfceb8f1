#pragma once

namespace kelmora {

// Makes MenuBar known to assistive tools: the bar as a menu bar whose children are its shown
// items, each a menu item that can be pressed. Qt asks the installed factory for every bar;
// installing it more than once does nothing.
void installMenuBarAccessibility();

} // namespace kelmora
