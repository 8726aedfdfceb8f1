#include "app/program_icon.h"

#include <QImage>
#include <QPixmap>
#include <QResource>

namespace kelmora {

namespace {

constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

} // namespace

QIcon programIcon() {
    // The build stores each size as the premultiplied ARGB pixels a pixmap holds
    // (tools/icon_pixels.cpp), compressed in the Windows program only: reading a picture file
    // would cost more at start-up than the rest of the window, all the more through Qt's image
    // reader, which first looks the file's type up in the MIME database and scans its
    // image-format plugins.
    QIcon icon;
    for (const int size : kIconSizes) {
        // A compressed size is inflated into bytes that last this turn only: the image copies.
        const QByteArray pixels =
            QResource(QStringLiteral(":/MAINICON/%1x%1").arg(size)).uncompressedData();
        if (pixels.size() != qsizetype{size} * size * 4)
            continue;
        icon.addPixmap(QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(pixels.constData()),
                                                 size, size, QImage::Format_ARGB32_Premultiplied)
                                              .copy()));
    }
    return icon;
}

} // namespace kelmora
