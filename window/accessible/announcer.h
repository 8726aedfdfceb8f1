#pragma once

class QString;
class QWidget;

namespace kelmora {

// Tells a screen reader `message` about what `source` now shows, to be spoken without the
// keyboard focus moving. Nothing when no assistive tool listens.
void announce(QWidget* source, const QString& message);

} // namespace kelmora
