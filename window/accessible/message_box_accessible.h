#pragma once

class QAccessibleInterface;

namespace kelmora {

class MessageBox;

// A box for assistive tools, new, for the accessibility cache to keep: a modal alert whose
// message is its one label.
QAccessibleInterface* accessibleMessageBox(MessageBox* box);

} // namespace kelmora
