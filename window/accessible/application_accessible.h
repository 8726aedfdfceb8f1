#pragma once

class QAccessibleInterface;

namespace kelmora {

// The application for assistive tools, new, for the accessibility cache to keep: its windows
// are those shown, and the boxes only while they are open.
QAccessibleInterface* accessibleApplication();

} // namespace kelmora
