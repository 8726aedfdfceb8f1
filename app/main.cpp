// Kelmora: the working current of a three-phase load, I = Kx × Pe / (Va × cosφ).

#include "app/command_line.h"
#include "app/startup.h"
#include "window/tform1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    if (const auto status = kelmora::answerCommandLine(argc, argv))
        return *status;
    kelmora::guardStartup();
    QApplication application(argc, argv);
    // Lets Wayland compositors match the window to org.kelmora.Kelmora.desktop and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kelmora.Kelmora"));
    kelmora::prepareApplication();

    kelmora::TForm1 Form1;
    kelmora::showMainWindow(Form1);
    return application.exec();
}
