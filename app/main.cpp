// Kelmora: the working current of a three-phase load, I = Kx × Pe / (Va × cosφ).

#include "startup.h"
#include "window/tform1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    kelmora::prepareApplication();

    kelmora::TForm1 Form1;
    Form1.show();
    return application.exec();
}
