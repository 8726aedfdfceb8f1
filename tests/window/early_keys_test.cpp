// Keys that reach a window before Qt has made it the active window: kept, and delivered in
// order once it is, so that neither its shortcuts nor its text are lost.
#include "window/kernel/early_keys.h"

#include <QLineEdit>
#include <QShortcut>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

namespace kelmora {
namespace {

// A window with an entry that has its focus and an Alt+Z shortcut, shown but not active:
// another window was activated after it. Keys are typed into its window-system window, as the
// platform delivers them.
class EarlyKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        entry = new QLineEdit(window.get());
        new EarlyKeys(window.get());
        auto* altZ = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Z), window.get());
        QObject::connect(altZ, &QShortcut::activated, [this] { ++altZActivations; });
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        entry->setFocus();
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        ASSERT_FALSE(window->isActiveWindow());
    }

    void type(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(window->windowHandle(), key, modifiers);
    }

    void activate() {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    std::unique_ptr<QWidget> window;
    QLineEdit* entry = nullptr;
    QWidget other;
    int altZActivations = 0;
};

TEST_F(EarlyKeysTest, ShortcutTypedBeforeActivationActsOnceTheWindowIsActive) {
    type(Qt::Key_Z, Qt::AltModifier);
    EXPECT_EQ(altZActivations, 0);
    activate();
    EXPECT_TRUE(QTest::qWaitFor([this] { return altZActivations == 1; }));
    EXPECT_EQ(entry->text(), QString()) << "the shortcut's key is not typed as well";
}

TEST_F(EarlyKeysTest, TextTypedBeforeActivationArrivesInOrder) {
    for (Qt::Key key : {Qt::Key_1, Qt::Key_2, Qt::Key_3})
        type(key);
    EXPECT_EQ(entry->text(), QString());
    activate();
    EXPECT_TRUE(QTest::qWaitFor([this] { return entry->text() == QStringLiteral("123"); }))
        << "entry reads " << entry->text().toStdString();
}

TEST_F(EarlyKeysTest, KeysOfTheActiveWindowAreNotHeld) {
    activate();
    type(Qt::Key_Z, Qt::AltModifier);
    type(Qt::Key_4);
    EXPECT_EQ(altZActivations, 1);
    EXPECT_EQ(entry->text(), QStringLiteral("4"));
}

} // namespace
} // namespace kelmora
