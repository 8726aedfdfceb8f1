// The second floor of the start-up benchmark and the floor of the box benchmark: a plain Qt
// main window with the widgets Kelmora has at start-up, built the ordinary way. A menu bar of
// seven commands with Kelmora's Chinese captions, four hidden captions and four hidden entries
// holding their texts, and the same JPEG picture decoded through libjpeg at the first paint and
// stretched over the client area. Two of the commands work: 需用系数 reveals the first pair, and
// 计算电流 runs Kelmora's calculation on the entries and shows its text in QMessageBox's
// information box, or its failure in QMessageBox's critical box. What Kelmora takes beyond this
// is the cost of its own choices.

#include "calc/calculation.h"
#include "calc/failure.h"
#include "jpeg/jpeg_decoder.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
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

std::u16string_view view(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// Kelmora's calculation, its result or failure shown the plain Qt way under Kelmora's caption.
void calculate(QWidget* window, const QList<QLineEdit*>& entries) {
    const QString caption = QStringLiteral("kelmora");
    const QString kx = entries[0]->text(), cosPhi = entries[1]->text(), va = entries[2]->text(),
                  pe = entries[3]->text();
    QString text;
    try {
        text = QString::fromStdU16String(
            kelmora::calculateCurrent({view(kx), view(cosPhi), view(va), view(pe)}, u'.'));
    } catch (const kelmora::Failure& failure) {
        // Every message a calculation fails with ends in a letter or a quote, after which
        // Kelmora's error box adds a full stop.
        QMessageBox::critical(window, caption, QString::fromStdU16String(failure.message()) + u'.');
        return;
    }
    QMessageBox::information(window, caption, text);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    QList<QAction*> commands;
    for (const char* caption : {"需用系数(&T)", "功率因数(&U)", "三相电压(&V)", "额定功率(&W)",
                                "帮助(&X)", "计算电流(&Y)", "退出(&Z)"})
        commands << window.menuBar()->addAction(QString::fromUtf8(caption));

    auto* picture = new PictureWidget;
    window.setCentralWidget(picture);
    const char* captions[] = {"需用系数  Kx", "功率因数cosφ", "三相电压  Va", "额定功率  Pe"};
    const char* texts[] = {"0.9", "0.9", "658.1793", "20000"};
    QList<QLabel*> labels;
    QList<QLineEdit*> entries;
    for (int i = 0; i < 4; ++i) {
        labels << new QLabel(QString::fromUtf8(captions[i]), picture);
        labels.back()->hide();
        entries << new QLineEdit(QString::fromUtf8(texts[i]), picture);
        entries.back()->hide();
    }
    QObject::connect(commands[0], &QAction::triggered, [&] {
        entries[0]->show();
        labels[0]->show();
    });
    QObject::connect(commands[5], &QAction::triggered, [&] { calculate(&window, entries); });
    window.resize(399, 223 + window.menuBar()->sizeHint().height());
    window.show();
    return application.exec();
}
