#include "window/widgets/picture.h"

#include "jpeg/jpeg_decoder.h"

#include <QEvent>
#include <QPainter>
#include <string>
#include <utility>

namespace kelmora {

Q_LOGGING_CATEGORY(pictureLog, "kelmora.picture")

Picture::Picture(QByteArray jpeg, QWidget* parent) : QWidget(parent), jpeg_(std::move(jpeg)) {
    if (parent) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
    // A background: keep it below the controls, whichever was created first.
    lower();
}

bool Picture::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void Picture::decodeOnce() {
    if (decodeTried_)
        return;
    decodeTried_ = true;
    std::string error;
    const auto decoded = decodeJpeg(
        {reinterpret_cast<const unsigned char*>(jpeg_.constData()), std::size_t(jpeg_.size())},
        &error);
    if (!decoded) {
        qCWarning(pictureLog, "Background picture not shown: %s", error.c_str());
        return;
    }
    const QImage rgb(decoded->pixels.get(), decoded->width, decoded->height,
                     qsizetype{decoded->width} * 3, QImage::Format_RGB888);
    // A deep copy in the backing store's own format, which is drawn fastest.
    bitmap_ = rgb.convertedTo(QImage::Format_RGB32);
    // From now on the whole rectangle is covered, so Qt need not paint what lies beneath.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Picture::paintEvent(QPaintEvent*) {
    decodeOnce();
    if (bitmap_.isNull())
        return;
    QPainter painter(this);
    // On a display of 8 bits per pixel or fewer, smoothing stands in for halftoning; otherwise
    // each screen pixel takes the nearest picture pixel.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, depth() <= 8);
    painter.drawImage(rect(), bitmap_);
}

} // namespace kelmora
