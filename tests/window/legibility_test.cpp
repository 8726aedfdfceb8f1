// The field pairs' text stands out from its background: for every character an entry or a
// caption shows by default, its most contrasting pixel reaches 4.5:1 against the background,
// the contrast WCAG asks of text at this size. Measured on the revealed widgets' pixels.

#include "window/tform1.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace kelmora {
namespace {

constexpr double kLegibleContrast = 4.5;

double relativeLuminance(QRgb pixel) {
    const auto linear = [](int channel) {
        const double value = channel / 255.0;
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(pixel)) + 0.7152 * linear(qGreen(pixel)) +
           0.0722 * linear(qBlue(pixel));
}

double contrast(QRgb a, QRgb b) {
    const double first = relativeLuminance(a), second = relativeLuminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The highest contrast against `background` among the pixels where `withText` differs from
// `withoutText`, the same widget without its text; 1 when the text left no pixel at all.
double strongestContrast(const QImage& withText, const QImage& withoutText, QColor background) {
    double strongest = 1;
    for (int y = 0; y < withText.height(); ++y)
        for (int x = 0; x < withText.width(); ++x)
            if (withText.pixel(x, y) != withoutText.pixel(x, y))
                strongest = std::max(strongest, contrast(withText.pixel(x, y), background.rgb()));
    return strongest;
}

class Legibility : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm1>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        for (QAction* reveal : {form->g1, form->h1, form->n1, form->N11})
            reveal->trigger();
    }

    std::unique_ptr<TForm1> form;
};

TEST_F(Legibility, EveryCharacterOfTheEntries) {
    for (QLineEdit* entry : {form->Edit1, form->Edit2, form->Edit3, form->Edit4}) {
        const QColor background = entry->palette().color(QPalette::Base);
        entry->clearFocus(); // no cursor in the pictures
        entry->clear();
        const QImage withoutText = entry->grab().toImage();
        for (const QChar character : QStringLiteral("0123456789.")) {
            entry->setText(character);
            EXPECT_GE(strongestContrast(entry->grab().toImage(), withoutText, background),
                      kLegibleContrast)
                << entry->objectName().toStdString() << " '" << QString(character).toStdString()
                << "'";
        }
    }
}

TEST_F(Legibility, EveryCharacterOfTheCaptions) {
    for (QLabel* caption : {form->Label1, form->Label2, form->Label3, form->Label4}) {
        const QColor background = caption->palette().color(QPalette::Window);
        QImage withoutText(caption->size(), QImage::Format_RGB32);
        withoutText.fill(background);
        for (const QChar character : caption->text()) {
            if (character.isSpace())
                continue;
            caption->setText(character);
            const QImage withText = caption->grab().toImage().convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(withText.size(), withoutText.size());
            EXPECT_GE(strongestContrast(withText, withoutText, background), kLegibleContrast)
                << caption->objectName().toStdString() << " '" << QString(character).toStdString()
                << "'";
        }
    }
}

} // namespace
} // namespace kelmora
