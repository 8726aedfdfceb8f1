// Build tool: turns a PNG of the program icon into the pixels the window is given, so that the
// program itself decodes nothing at start-up. Writes the picture's 32-bit ARGB words
// (QImage::Format_ARGB32), the words X11's icon property takes, so that Qt sends them as they
// are instead of converting every pixel as the window appears; made by way of premultiplied
// alpha, they are the very words Qt sent when the program kept its icon premultiplied. They are
// in the byte order of the processor the tool runs on, row by row with no padding and no
// header; the icon's size is in its resource name. It is built for the program's processor, so
// a cross-build runs it under that processor's emulator.
//
// Usage: icon_pixels IN.png OUT

#include <QFile>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IN.png OUT\n", argv[0]);
        return 2;
    }
    const QImage image = QImage(QString::fromLocal8Bit(argv[1]))
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                             .convertToFormat(QImage::Format_ARGB32);
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (image.isNull() || !out.open(QIODevice::WriteOnly) ||
        out.write(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()) !=
            image.sizeInBytes()) {
        std::fprintf(stderr, "%s: cannot turn %s into %s\n", argv[0], argv[1], argv[2]);
        return 1;
    }
    return 0;
}
