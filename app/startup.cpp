#include "app/startup.h"

#include "app/bundled_faces.h"
#include "app/plugin_package.h"
#include "app/process_end.h"
#include "app/program_icon.h"
#include "app/qt_translation.h"
#include "app/show_state.h"
#include "app/shown_window.h"
#include "window/accessibility.h"
#include "window/kernel/decimal_separator.h"
#include "window/kernel/title.h"
#include "window/widgets/song_font.h"

#include <QApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QWidget>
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

// A missing platform plugin is a missing package where a package provides it: the reason names
// the one to install. Any other reason (no display to connect to, say) stays Qt's own first line.
QString startupFailure(const QString& reason) {
    const QString firstLine = reason.section(u'\n', 0, 0).trimmed();
    static const QRegularExpression missingPlugin(
        QStringLiteral(R"re(^Could not find the Qt platform plugin "([^"]+)")re"));
    const QString plugin = missingPlugin.match(firstLine).captured(1);
    const QString package = plugin.isEmpty() ? QString() : packageOfPlatformPlugin(plugin);
    if (package.isEmpty())
        return firstLine;
    return QStringLiteral("Qt's platform plugin \"%1\" is not installed; install the package %2")
        .arg(plugin, package);
}

void startupMessageHandler(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
    if (type == QtFatalMsg) {
        const QString reason =
            heldPlatformMessages().isEmpty() ? message : heldPlatformMessages().front();
        // On Windows, Qt's QGuiApplication (6.4) has shown the reason in the system's message
        // box already, unless the program has a console, and goes on once it is dismissed.
        std::fprintf(stderr, "kelmora: cannot start: %s\n", qPrintable(startupFailure(reason)));
        std::fflush(stderr);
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
    for (const QString& message : std::exchange(heldPlatformMessages(), {}))
        qWarning("%s", qPrintable(message));
    applicationTitle();
    startDecimalSeparator();
    installQtTranslation(QLocale::system());
    // Process-wide settings the window relies on, made before it exists.
    substituteSongFaces();
    addBundledFaces();
    installAccessibility();
    endProcessWithApplication();
}

void showMainWindow(QWidget& window) {
    // The icon's seven sizes are much for the window system to take in. Given to the
    // application before the window exists, Qt would send them twice, as it makes the native
    // window and again as the widget takes the icon; given once the window exists, once.
    window.winId();
    QApplication::setWindowIcon(programIcon());
    window.setWindowState(requestedShowState());
    // Not show(), which would make it full-screen where the platform shows windows so by
    // default (Qt's wasm platform: the window keeps its size and place on the page).
    window.setVisible(true);
    completeShowing(window);
}

} // namespace kelmora
