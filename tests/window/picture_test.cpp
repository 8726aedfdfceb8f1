// The background picture: libjpeg decoding of the embedded rose, damaged pictures, and the
// Picture control that stretches the decoded bitmap over its parent.

#include "jpeg/jpeg_decoder.h"
#include "tests/support/window_wait.h"
#include "window/widgets/picture.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <span>
#include <string>
#include <unistd.h>

namespace kelmora {
namespace {

constexpr int kRoseWidth = 400;
constexpr int kRoseHeight = 289;
const QColor kBackground(0xd4, 0xd0, 0xc8);

QByteArray roseJpeg() {
    QFile file(":/rose.jpg");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

std::span<const unsigned char> bytesOf(const QByteArray& data) {
    return {reinterpret_cast<const unsigned char*>(data.constData()), std::size_t(data.size())};
}

QRgb rgbAt(const RgbImage& image, int x, int y) {
    const unsigned char* pixel = image.pixels.get() + (std::size_t(y) * image.width + x) * 3;
    return qRgb(pixel[0], pixel[1], pixel[2]);
}

// What `action` writes to file descriptor 2, where libjpeg's default handlers print.
template <typename Action> std::string stderrWrittenBy(Action action) {
    std::fflush(stderr);
    FILE* capture = std::tmpfile();
    const int savedStderr = dup(STDERR_FILENO);
    dup2(fileno(capture), STDERR_FILENO);
    action();
    std::fflush(stderr);
    dup2(savedStderr, STDERR_FILENO);
    close(savedStderr);
    std::rewind(capture);
    std::string written;
    for (int c = std::fgetc(capture); c != EOF; c = std::fgetc(capture))
        written += char(c);
    std::fclose(capture);
    return written;
}

// Collects the picture's warnings while it lives; other messages pass on to the usual handler.
class PictureWarnings {
public:
    PictureWarnings() {
        collected_.clear();
        previous_ = qInstallMessageHandler(collect);
    }
    ~PictureWarnings() { qInstallMessageHandler(previous_); }

    const QStringList& lines() const { return collected_; }

private:
    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtWarningMsg && qstrcmp(context.category, pictureLog().categoryName()) == 0)
            collected_ << text;
        else
            previous_(type, context, text);
    }

    static inline QStringList collected_;
    static inline QtMessageHandler previous_ = nullptr;
};

// Shows `window` and returns what the screen shows of it.
QImage shownOnScreen(QWidget& window) {
    window.show();
    EXPECT_TRUE(test::waitForWindowExposed(&window));
    window.repaint();
    return window.screen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// A window with a plain background and the picture over it, as the main window has.
class PictureWindow {
public:
    explicit PictureWindow(const QByteArray& jpeg) {
        QPalette palette = window_.palette();
        palette.setColor(QPalette::Window, kBackground);
        window_.setPalette(palette);
        window_.setAutoFillBackground(true);
        window_.resize(150, 100);
        picture_ = new Picture(jpeg, &window_);
    }

    Picture& picture() { return *picture_; }

    QImage showAt(QSize size) {
        window_.resize(size);
        return shownOnScreen(window_);
    }

private:
    QWidget window_;
    Picture* picture_;
};

// --- Decoding the embedded rose -----------------------------------------------------------------

TEST(RoseDecoding, GivesLibjpegsDefaultPixelsAtFullSize) {
    // Obtained once with `djpeg -ppm resources/rose.jpg` (libjpeg-turbo 2.1.5, default settings:
    // accurate integer inverse DCT, smooth upsampling). Each pixel comes out differently with
    // `-nosmooth`, `-dct fast` or `-dct float`; (192, 127) and (35, 283) with all three.
    struct ReferencePixel {
        int x;
        int y;
        QRgb rgb;
    };
    const ReferencePixel references[] = {
        {0, 0, qRgb(56, 68, 82)},     {399, 288, qRgb(30, 40, 52)},  {192, 127, qRgb(141, 9, 20)},
        {35, 283, qRgb(25, 37, 33)},  {192, 209, qRgb(150, 86, 76)}, {235, 202, qRgb(213, 93, 92)},
        {332, 262, qRgb(44, 53, 68)},
    };

    std::string error;
    const auto rose = decodeJpeg(bytesOf(roseJpeg()), &error);
    ASSERT_TRUE(rose) << error;
    ASSERT_EQ(rose->width, kRoseWidth);
    ASSERT_EQ(rose->height, kRoseHeight);
    for (const ReferencePixel& reference : references)
        EXPECT_EQ(QColor(rgbAt(*rose, reference.x, reference.y)), QColor(reference.rgb))
            << "at (" << reference.x << ", " << reference.y << ")";
}

TEST(RoseDecoding, ShowsWhatArrivedOfACutShortPictureWithoutPrintingLibjpegsWarning) {
    const QByteArray whole = roseJpeg();
    const auto complete = decodeJpeg(bytesOf(whole));
    ASSERT_TRUE(complete);

    // Cut in the middle of the compressed data: libjpeg warns and fills the rest with grey.
    const QByteArray firstHalf = whole.left(whole.size() / 2);
    std::optional<RgbImage> cut;
    std::string error;
    const std::string printed =
        stderrWrittenBy([&] { cut = decodeJpeg(bytesOf(firstHalf), &error); });

    EXPECT_EQ(printed, "");
    ASSERT_TRUE(cut) << error;
    ASSERT_EQ(cut->width, kRoseWidth);
    ASSERT_EQ(cut->height, kRoseHeight);
    for (int x = 0; x < kRoseWidth; ++x) {
        ASSERT_EQ(rgbAt(*cut, x, 0), rgbAt(*complete, x, 0)) << "top row, x = " << x;
        ASSERT_EQ(rgbAt(*cut, x, kRoseHeight - 1), qRgb(128, 128, 128)) << "bottom row, x = " << x;
    }
}

// --- Damaged pictures ---------------------------------------------------------------------------

QByteArray randomBytes() {
    QRandomGenerator generator(20240617);
    QByteArray bytes(4096, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// The rose up to (not including) its start-of-scan marker: all tables, no picture data.
QByteArray roseCutInHeader() {
    const QByteArray rose = roseJpeg();
    return rose.left(rose.indexOf("\xff\xda"));
}

// The rose with its frame header claiming another size.
QByteArray roseClaiming(int width, int height) {
    QByteArray rose = roseJpeg();
    const qsizetype frame = rose.indexOf("\xff\xc0");
    // Marker (2 bytes), length (2), precision (1), then height and width, big-endian.
    rose[frame + 5] = char(height >> 8);
    rose[frame + 6] = char(height & 0xff);
    rose[frame + 7] = char(width >> 8);
    rose[frame + 8] = char(width & 0xff);
    return rose;
}

// 60000 × 60000 pixels, which libjpeg alone would accept.
QByteArray roseClaimingHugeSize() {
    return roseClaiming(60000, 60000);
}

// The rose with a second scan before its end: libjpeg only finds the error after all rows were
// decoded, when the pixel memory already exists.
QByteArray roseWithExtraScan() {
    const QByteArray rose = roseJpeg();
    const qsizetype scan = rose.indexOf("\xff\xda");
    const qsizetype scanHeaderLength = 2 + (uchar(rose[scan + 2]) << 8 | uchar(rose[scan + 3]));
    return rose.chopped(2) + rose.mid(scan, scanHeaderLength) + QByteArray(64, '\0') +
           rose.right(2);
}

QByteArray pngPicture() {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return png;
}

struct DamagedCase {
    const char* name;
    QByteArray (*bytes)();
    const char* reason; // part of the error message
};

void PrintTo(const DamagedCase& damaged, std::ostream* out) {
    *out << damaged.name;
}

class DamagedPicture : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedPicture, FailsCleanlyAndTheControlShowsTheBackgroundWithOneWarning) {
    const QByteArray jpeg = GetParam().bytes();

    std::optional<RgbImage> decoded;
    std::string error;
    const std::string printed =
        stderrWrittenBy([&] { decoded = decodeJpeg(bytesOf(jpeg), &error); });
    EXPECT_FALSE(decoded);
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    EXPECT_EQ(printed, "");

    PictureWarnings warnings;
    PictureWindow window(jpeg);
    for (QSize size : {QSize(300, 200), QSize(520, 410)}) {
        const QImage shown = window.showAt(size);
        ASSERT_EQ(shown.size(), size);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                ASSERT_EQ(QColor(shown.pixel(x, y)), kBackground)
                    << "at (" << x << ", " << y << ")";
    }
    EXPECT_TRUE(window.picture().bitmap().isNull());
    ASSERT_EQ(warnings.lines().size(), 1) << warnings.lines().join('\n').toStdString();
    EXPECT_TRUE(warnings.lines().front().contains(GetParam().reason))
        << warnings.lines().front().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPicture,
    testing::Values(DamagedCase{"Empty", [] { return QByteArray(); }, "Empty input"},
                    DamagedCase{"RandomBytes", randomBytes, "Not a JPEG file"},
                    DamagedCase{"RoseCutInHeader", roseCutInHeader, "missing SOS marker"},
                    DamagedCase{"HeaderClaims60000x60000", roseClaimingHugeSize,
                                "60000 x 60000 pixels is larger than"},
                    DamagedCase{"ExtraScanAfterTheRows", roseWithExtraScan, "more than one scan"},
                    DamagedCase{"Png", pngPicture, "Not a JPEG file"}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

// The limit of kMaxJpegPixels, 64 Mi pixels: a picture of exactly that many is decoded (its
// missing scan data comes out grey), one with a pixel more is refused before any pixel memory
// exists, and the reason gives its width and then its height. 8065 × 8321 is 2^26 + 1.
TEST(PictureLimit, AcceptsExactlyTheLimitAndNamesWidthThenHeightOfOneMore) {
    const struct {
        const char* name;
        int width;
        int height;
        const char* refusal; // null: decoded
    } cases[] = {
        {"AtTheLimit", 16384, 4096, nullptr},
        {"OneOverWide", 8321, 8065,
         "picture of 8321 x 8065 pixels is larger than the 67108864 pixels we accept"},
        {"OneOverTall", 8065, 8321,
         "picture of 8065 x 8321 pixels is larger than the 67108864 pixels we accept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray jpeg = roseClaiming(c.width, c.height);
        std::string error;
        const std::optional<RgbImage> decoded = decodeJpeg(bytesOf(jpeg), &error);
        if (c.refusal) {
            EXPECT_FALSE(decoded);
            EXPECT_EQ(error, c.refusal);
        } else {
            ASSERT_TRUE(decoded) << error;
            EXPECT_EQ(decoded->width, c.width);
            EXPECT_EQ(decoded->height, c.height);
        }
    }
}

// --- The control --------------------------------------------------------------------------------

TEST(PictureControl, DecodesOnFirstPaintAndKeepsThatBitmapAcrossPaintsAndResizes) {
    PictureWarnings warnings;
    PictureWindow window(roseJpeg());
    EXPECT_TRUE(window.picture().bitmap().isNull()) << "decoded before being painted";

    window.showAt({300, 200});
    const QImage& bitmap = window.picture().bitmap();
    ASSERT_EQ(bitmap.size(), QSize(kRoseWidth, kRoseHeight));
    const auto decoded = decodeJpeg(bytesOf(roseJpeg()));
    ASSERT_TRUE(decoded);
    for (int y = 0; y < kRoseHeight; ++y)
        for (int x = 0; x < kRoseWidth; ++x)
            ASSERT_EQ(bitmap.pixel(x, y), rgbAt(*decoded, x, y)) << "at (" << x << ", " << y << ")";

    const qint64 firstDecoding = bitmap.cacheKey();
    for (QSize size : {QSize(640, 480), QSize(120, 90), QSize(120, 90)}) {
        window.showAt(size);
        EXPECT_EQ(window.picture().bitmap().cacheKey(), firstDecoding) << "decoded again";
    }
    EXPECT_TRUE(warnings.lines().isEmpty()) << warnings.lines().join('\n').toStdString();
}

TEST(PictureControl, StaysBelowAControlCreatedBeforeIt) {
    QWidget window;
    window.resize(300, 200);
    auto* control = new QWidget(&window);
    control->setGeometry(40, 30, 60, 20);
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, Qt::green);
    control->setPalette(palette);
    control->setAutoFillBackground(true);
    new Picture(roseJpeg(), &window);

    const QImage shown = shownOnScreen(window);
    EXPECT_EQ(QColor(shown.pixel(40, 30)), QColor(Qt::green));
    EXPECT_EQ(QColor(shown.pixel(99, 49)), QColor(Qt::green));
}

struct StretchCase {
    const char* name;
    QSize size;
};

void PrintTo(const StretchCase& stretch, std::ostream* out) {
    *out << stretch.name;
}

class StretchedPicture : public testing::TestWithParam<StretchCase> {};

// With more than 8 bits per pixel, every pixel of the window is a copy of the nearest picture
// pixel. Qt's exact rounding may pick the next row or column, so each window pixel must equal one
// of the 2 × 2 picture pixels at (x × 400 / width, y × 289 / height) rounded down — never a blend.
TEST_P(StretchedPicture, CoversTheWholeParentWithNearestPicturePixels) {
    const QSize size = GetParam().size;
    PictureWindow window(roseJpeg());
    ASSERT_GT(window.picture().depth(), 8) << "this test needs a display of more than 8 bits";
    const QImage shown = window.showAt(size);
    EXPECT_EQ(window.picture().geometry(), QRect(QPoint(0, 0), size));
    const QImage& bitmap = window.picture().bitmap();
    ASSERT_EQ(bitmap.size(), QSize(kRoseWidth, kRoseHeight));

    for (int y = 0; y < size.height(); ++y) {
        const int row = y * kRoseHeight / size.height();
        const int nextRow = std::min(row + 1, kRoseHeight - 1);
        for (int x = 0; x < size.width(); ++x) {
            const int column = x * kRoseWidth / size.width();
            const int nextColumn = std::min(column + 1, kRoseWidth - 1);
            const QRgb pixel = shown.pixel(x, y);
            ASSERT_TRUE(pixel == bitmap.pixel(column, row) ||
                        pixel == bitmap.pixel(nextColumn, row) ||
                        pixel == bitmap.pixel(column, nextRow) ||
                        pixel == bitmap.pixel(nextColumn, nextRow))
                << "window pixel (" << x << ", " << y << ") is "
                << QColor(pixel).name().toStdString() << ", not a copy of picture pixel (" << column
                << ", " << row << ") or its neighbours";
        }
    }
    // The corners show the picture's corners: nothing is cut off and no border shows.
    EXPECT_EQ(shown.pixel(0, 0), bitmap.pixel(0, 0));
    EXPECT_EQ(shown.pixel(size.width() - 1, 0), bitmap.pixel(kRoseWidth - 1, 0));
    EXPECT_EQ(shown.pixel(0, size.height() - 1), bitmap.pixel(0, kRoseHeight - 1));
    EXPECT_EQ(shown.pixel(size.width() - 1, size.height() - 1),
              bitmap.pixel(kRoseWidth - 1, kRoseHeight - 1));
}

INSTANTIATE_TEST_SUITE_P(Sizes, StretchedPicture,
                         testing::Values(StretchCase{"Smaller399x223", {399, 223}},
                                         StretchCase{"Larger800x600", {800, 600}},
                                         StretchCase{"Same400x289", {400, 289}}),
                         [](const testing::TestParamInfo<StretchCase>& info) {
                             return info.param.name;
                         });

} // namespace
} // namespace kelmora
