#include "app/process_end.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

namespace kelmora {

void endProcessWithApplication() {
    // Qt's Wayland plugin can deadlock while it takes its connection down (its event thread
    // waits for a read that the main thread prepared and never makes): the window is gone but
    // the process stays. Seen with Qt 6.4 (Debian 12) and still with Qt 6.8 (Debian 13), in
    // about half the smoke test's runs. The program keeps nothing to save, so on Wayland it
    // ends with its event loop, before that teardown.
    if (QGuiApplication::platformName() == u"wayland") {
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
            std::fflush(nullptr);
            std::_Exit(EXIT_SUCCESS);
        });
    }
}

} // namespace kelmora
