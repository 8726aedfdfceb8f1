// Build tool: turns a PNG of the program icon into the pixels the window is given, so that the
// program itself decodes nothing at start-up. Writes the picture's 32-bit premultiplied ARGB
// words (QImage::Format_ARGB32_Premultiplied) in the byte order given, the one of the processor
// the program is built for (CMake's CMAKE_CXX_BYTE_ORDER), row by row with no padding and no
// header; the icon's size is in its resource name. The tool runs on the machine that builds, so
// a cross-build needs no emulator for it.
//
// Usage: icon_pixels BIG_ENDIAN|LITTLE_ENDIAN IN.png OUT

#include <QFile>
#include <QImage>
#include <QtEndian>
#include <cstdio>
#include <cstring>

namespace {

// The picture's words in the order given, row after row.
QByteArray pixelWords(const QImage& image, bool bigEndian) {
    QByteArray words(image.sizeInBytes(), Qt::Uninitialized); // 32-bit rows have no padding
    char* out = words.data();
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x, out += 4) {
            if (bigEndian)
                qToBigEndian<quint32>(row[x], out);
            else
                qToLittleEndian<quint32>(row[x], out);
        }
    }
    return words;
}

} // namespace

int main(int argc, char** argv) {
    const bool knownOrder = argc == 4 && (std::strcmp(argv[1], "BIG_ENDIAN") == 0 ||
                                          std::strcmp(argv[1], "LITTLE_ENDIAN") == 0);
    if (!knownOrder) {
        std::fprintf(stderr, "usage: %s BIG_ENDIAN|LITTLE_ENDIAN IN.png OUT\n", argv[0]);
        return 2;
    }
    const bool bigEndian = std::strcmp(argv[1], "BIG_ENDIAN") == 0;
    const QImage image = QImage(QString::fromLocal8Bit(argv[2]))
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QFile out(QString::fromLocal8Bit(argv[3]));
    const QByteArray words = image.isNull() ? QByteArray() : pixelWords(image, bigEndian);
    if (image.isNull() || !out.open(QIODevice::WriteOnly) || out.write(words) != words.size()) {
        std::fprintf(stderr, "%s: cannot turn %s into %s\n", argv[0], argv[2], argv[3]);
        return 1;
    }
    return 0;
}
