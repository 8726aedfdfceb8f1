// Alt alone, when keys reach the window late, held by a stand-in for Qt's AT-SPI bridge.
#include "tests/window/held_keys.h"
#include "window/kernel/lone_alt_watcher.h"

#include <QLineEdit>
#include <QShortcut>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace kelmora {
namespace {

struct LateCase {
    const char* name;
    std::function<void(QWindow*)> type;
    int loneAlts;
    int altTs;
};

void PrintTo(const LateCase& c, std::ostream* out) {
    *out << c.name;
}

// A window with an entry that has the focus, an Alt+T shortcut and the watcher.
class LateKeys : public ::testing::TestWithParam<LateCase> {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        entry = new QLineEdit(window.get());
        auto* watcher = new LoneAltWatcher(window.get());
        QObject::connect(watcher, &LoneAltWatcher::released, [this] { ++loneAlts; });
        auto* altT = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_T), window.get());
        QObject::connect(altT, &QShortcut::activated, [this] { ++altTs; });
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        entry->setFocus();
    }

    std::unique_ptr<QWidget> window;
    QLineEdit* entry = nullptr;
    int loneAlts = 0;
    int altTs = 0;
};

TEST_P(LateKeys, OnlyAltAloneCountsAsLoneAlt) {
    test::HeldKeys bridge;
    GetParam().type(window->windowHandle());
    bridge.answer();
    EXPECT_EQ(loneAlts, GetParam().loneAlts);
    EXPECT_EQ(altTs, GetParam().altTs);
    EXPECT_EQ(entry->text(), QString());
}

// Alt pressed and released on its own.
void altAlone(QWindow* window) {
    QTest::keyPress(window, Qt::Key_Alt);
    QTest::keyRelease(window, Qt::Key_Alt);
}

// Alt+T, letting go of Alt before T, as xdotool does.
void altTReleasingAltFirst(QWindow* window) {
    QTest::keyPress(window, Qt::Key_T, Qt::AltModifier); // Alt goes down first
    QTest::keyRelease(window, Qt::Key_Alt);
    QTest::keyRelease(window, Qt::Key_T);
}

INSTANTIATE_TEST_SUITE_P(
    LoneAltWatcher, LateKeys,
    ::testing::Values(LateCase{"AltAlone", altAlone, 1, 0},
                      LateCase{"AltTReleasingAltFirst", altTReleasingAltFirst, 0, 1},
                      LateCase{"AltTReleasingTFirst",
                               [](QWindow* w) { QTest::keyClick(w, Qt::Key_T, Qt::AltModifier); },
                               0, 1},
                      LateCase{"AltTThenAltAlone",
                               [](QWindow* w) {
                                   altTReleasingAltFirst(w);
                                   altAlone(w);
                               },
                               1, 1}),
    [](const ::testing::TestParamInfo<LateCase>& info) { return info.param.name; });

} // namespace
} // namespace kelmora
