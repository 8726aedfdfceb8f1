// The second floor of the start-up benchmark: a plain Qt main window with the widgets Kelmora
// has at start-up, built the ordinary way. A menu bar of seven commands with Kelmora's Chinese
// captions, four hidden captions and four hidden entries holding their texts, and the same
// JPEG picture decoded through libjpeg at the first paint and stretched over the client area.
// What Kelmora takes beyond this is the cost of its own choices.

#include "jpeg/jpeg_decoder.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>

namespace {

class PictureWidget : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        if (picture_.isNull()) {
            QFile file(QStringLiteral(":/rose.jpg"));
            if (!file.open(QIODevice::ReadOnly))
                return;
            const QByteArray jpeg = file.readAll();
            const auto decoded =
                kelmora::decodeJpeg({reinterpret_cast<const unsigned char*>(jpeg.constData()),
                                     std::size_t(jpeg.size())});
            if (!decoded)
                return;
            picture_ = QImage(decoded->pixels.get(), decoded->width, decoded->height,
                              qsizetype{decoded->width} * 3, QImage::Format_RGB888)
                           .convertedTo(QImage::Format_RGB32);
        }
        QPainter(this).drawImage(rect(), picture_);
    }

private:
    QImage picture_;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    for (const char* caption : {"需用系数(&T)", "功率因数(&U)", "三相电压(&V)", "额定功率(&W)",
                                "帮助(&X)", "计算电流(&Y)", "退出(&Z)"})
        window.menuBar()->addAction(QString::fromUtf8(caption));

    auto* picture = new PictureWidget;
    window.setCentralWidget(picture);
    const char* captions[] = {"需用系数  Kx", "功率因数cosφ", "三相电压  Va", "额定功率  Pe"};
    const char* texts[] = {"0.9", "0.9", "658.1793", "20000"};
    for (int i = 0; i < 4; ++i) {
        (new QLabel(QString::fromUtf8(captions[i]), picture))->hide();
        (new QLineEdit(QString::fromUtf8(texts[i]), picture))->hide();
    }
    window.resize(399, 223 + window.menuBar()->sizeHint().height());
    window.show();
    return application.exec();
}
