// The main window's access keys among keys typed just before and after them, while a stand-in
// for Qt's AT-SPI bridge holds the keys as a screen reader's bridge does.
#include "tests/window/held_keys.h"
#include "window/dialogs/message_box.h"
#include "window/tform1.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

namespace kelmora {
namespace {

const QString resultFor30000 = QStringLiteral("计算电流为：45.58（A）！");
const QString errorForX = QStringLiteral("'x' is not a valid floating point value.");

// The window with its Pe entry focused, holding 30000, as a user finds it before typing anew.
class HeldKeysBeforeAnAccessKey : public ::testing::Test, public QObject {
protected:
    void SetUp() override {
        form = std::make_unique<TForm1>();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(window(), Qt::Key_W, Qt::AltModifier); // reveals the Pe pair
        form->Edit4->setText(QStringLiteral("30000"));
        form->Edit4->setFocus();
        ASSERT_TRUE(form->Edit4->hasFocus());
        qApp->installEventFilter(this);
    }

    // Notes the text of each box as it opens and closes it, or, while keys are to close it,
    // closes it only if they leave it open.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<MessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            boxText = box->text();
            QTimer::singleShot(keysCloseTheBox ? kLeftOpenMilliseconds : 0, box, [this, box] {
                leftOpen = keysCloseTheBox;
                box->close();
            });
        }
        return false;
    }

    // Ctrl+A and "x", as the keys come from the window system.
    void typeX() {
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window(), 'x');
    }

    void calculate() { QTest::keyClick(window(), Qt::Key_Y, Qt::AltModifier); }

    QWindow* window() const { return form->windowHandle(); }

    static constexpr int kLeftOpenMilliseconds = 3000;
    std::unique_ptr<TForm1> form;
    QString boxText;
    bool keysCloseTheBox = false;
    bool leftOpen = false;
};

TEST_F(HeldKeysBeforeAnAccessKey, TheCommandSeesTheTextTypedBeforeIt) {
    test::HeldKeys bridge;
    typeX();
    calculate();
    EXPECT_TRUE(boxText.isEmpty()) << "the command ran before the keys typed before it";
    bridge.answer();
    EXPECT_EQ(boxText, errorForX);
}

TEST_F(HeldKeysBeforeAnAccessKey, KeysTypedAfterItGoToTheBoxItOpens) {
    test::HeldKeys bridge;
    typeX();
    calculate();
    QTest::keyClick(window(), '5');
    QTest::keyClick(window(), Qt::Key_Return);
    keysCloseTheBox = true;
    bridge.answer();
    EXPECT_EQ(boxText, errorForX);
    EXPECT_FALSE(leftOpen) << "Return did not reach the box";
    EXPECT_EQ(form->Edit4->text(), QStringLiteral("x"));
}

// Space pushes a button on its press and lets it go, which clicks it, on its release: both
// must reach the box, or its OK stays pushed and the box open.
TEST_F(HeldKeysBeforeAnAccessKey, ASpaceTypedAfterItPressesAndReleasesTheBoxsButton) {
    test::HeldKeys bridge;
    typeX();
    calculate();
    QTest::keyClick(window(), Qt::Key_Space);
    keysCloseTheBox = true;
    bridge.answer();
    EXPECT_EQ(boxText, errorForX);
    EXPECT_FALSE(leftOpen) << "the box's button was not both pressed and released";
}

TEST_F(HeldKeysBeforeAnAccessKey, TheAccessKeyActsWhenKeysStopBeingHeldOnTheWay) {
    test::HeldKeys bridge;
    typeX();
    bridge.stopHolding();
    calculate(); // kept back behind the held keys, which no longer takes it
    QCoreApplication::processEvents();
    EXPECT_EQ(boxText, resultFor30000);
    bridge.answer();
    EXPECT_EQ(form->Edit4->text(), QStringLiteral("x"));
}

TEST_F(HeldKeysBeforeAnAccessKey, WithNothingHeldTheAccessKeyActsAtOnce) {
    typeX();
    calculate();
    EXPECT_EQ(boxText, errorForX);
}

} // namespace
} // namespace kelmora
