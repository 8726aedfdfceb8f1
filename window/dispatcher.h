#pragma once

#include <functional>

class QWidget;

namespace kelmora {

// Runs one menu command to its end. A failure it throws abandons it and is shown in the error
// box over `window`; then control returns to the event loop as if the command had ended. This
// is the only place that catches failures, and no exception ever passes into Qt.
void dispatchCommand(QWidget* window, const std::function<void()>& command) noexcept;

} // namespace kelmora
