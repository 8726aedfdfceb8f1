// The floor of the start-up benchmark: a Qt application that shows one empty window of
// Kelmora's size and nothing else. What Kelmora takes beyond this is its own.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(399, 265);
    window.show();
    return application.exec();
}
