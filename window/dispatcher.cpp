#include "window/dispatcher.h"

#include "calc/failure.h"
#include "window/dialogs/ready_boxes.h"

#include <QString>
#include <exception>

namespace kelmora {

void dispatchCommand(QWidget* window, const std::function<void()>& command) noexcept {
    QString message;
    try {
        command();
        return;
    } catch (const Failure& failure) {
        message = QString::fromStdU16String(failure.message());
    } catch (const std::exception& failure) {
        // Only resource exhaustion can get here; report it rather than end the program.
        message = QString::fromUtf8(failure.what());
    }
    // Shown after the handler is left, so nothing of the failed command is still running.
    showError(window, message);
}

} // namespace kelmora
