#pragma once

#include <QByteArray>
#include <QImage>
#include <QLoggingCategory>
#include <QWidget>

namespace kelmora {

// Where Picture reports a picture it cannot show.
Q_DECLARE_LOGGING_CATEGORY(pictureLog)

// The window's background picture, Image1: a JPEG stretched over the whole client area.
//
// The JPEG is decoded the first time the control is painted and the bitmap is kept for every
// later paint, whatever the size. If decoding fails, one warning is logged and nothing is ever
// drawn, so the parent's background shows through.
class Picture : public QWidget {
    Q_OBJECT

public:
    // `parent` is the widget whose client area the picture fills; the picture follows its size.
    Picture(QByteArray jpeg, QWidget* parent);

    // The decoded picture: null before the first paint and for good when decoding failed.
    const QImage& bitmap() const { return bitmap_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void decodeOnce();

    QByteArray jpeg_;
    QImage bitmap_;
    bool decodeTried_ = false;
};

} // namespace kelmora
