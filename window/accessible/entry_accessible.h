#pragma once

class QAccessibleInterface;
class QLineEdit;

namespace kelmora {

// An entry for assistive tools, new, for the accessibility cache to keep: editable text read
// whole.
QAccessibleInterface* accessibleEntry(QLineEdit* entry);

} // namespace kelmora
