#pragma once

class QAccessibleInterface;

namespace kelmora {

class MenuBar;

// The bar for assistive tools, new, for the accessibility cache to keep: a menu bar whose
// children are its shown items, each a menu item that can be pressed and read without its
// access-key marker.
QAccessibleInterface* accessibleMenuBar(MenuBar* bar);

} // namespace kelmora
