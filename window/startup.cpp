/*
 * Holds qt.qpa messages in a list from guardStartup(), to be called before the QApplication is
 * made, until prepareApplication(), called after it; a fatal message meanwhile ends the process
 * with the first one held as its reason.
 */
#include "startup.h"

#include "decimal_separator.h"
#include "title.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace kelmora {

namespace {

// Platform messages held back during start-up: the first is the reason should start-up fail;
// after a good start they are all shown as usual.
QStringList& heldPlatformMessages() {
    static QStringList messages;
    return messages;
}

void startupMessageHandler(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
    if (type == QtFatalMsg) {
        const QString reason =
            heldPlatformMessages().isEmpty() ? message : heldPlatformMessages().front();
        std::fprintf(stderr, "kelmora: cannot start: %s\n",
                     qPrintable(reason.section(u'\n', 0, 0).trimmed()));
        std::fflush(stderr);
        // Skips destructors, exit handlers and the abort Qt would follow with; stdio may stay
        // unflushed, hence the flush before.
        std::_Exit(EXIT_FAILURE);
    }
    if (QLatin1StringView(context.category).startsWith(QLatin1StringView("qt.qpa")))
        heldPlatformMessages() << message;
    else
        qt_message_output(type, context, message);
}

} // namespace

void guardStartup() {
    qInstallMessageHandler(startupMessageHandler);
}

void prepareApplication() {
    qInstallMessageHandler(nullptr);
    // The exchange empties the list, so a second call repeats nothing; each comes out as a
    // warning, whatever its type was.
    for (const QString& message : std::exchange(heldPlatformMessages(), {}))
        qWarning("%s", qPrintable(message));
    applicationTitle();
    startDecimalSeparator();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
}

} // namespace kelmora
