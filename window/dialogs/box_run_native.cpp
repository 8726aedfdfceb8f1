#include "window/dialogs/box_run.h"

#include <QDialog>

namespace kelmora {

void runBox(QDialog& box) {
    box.exec();
}

} // namespace kelmora
