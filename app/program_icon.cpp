#include "app/program_icon.h"

#include <QImage>
#include <QPixmap>
#include <QResource>

namespace kelmora {

namespace {

constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

} // namespace

QIcon programIcon() {
    // The build stores each size as the premultiplied ARGB pixels a pixmap holds, uncompressed
    // (tools/icon_pixels.cpp): reading a picture file would cost more at start-up than the
    // rest of the window, all the more through Qt's image reader, which first looks the
    // file's type up in the MIME database and scans its image-format plugins.
    QIcon icon;
    for (const int size : kIconSizes) {
        const QResource pixels(QStringLiteral(":/MAINICON/%1x%1").arg(size));
        if (pixels.size() != qint64{size} * size * 4 ||
            pixels.compressionAlgorithm() != QResource::NoCompression)
            continue;
        icon.addPixmap(QPixmap::fromImage(
            QImage(pixels.data(), size, size, QImage::Format_ARGB32_Premultiplied)));
    }
    return icon;
}

} // namespace kelmora
