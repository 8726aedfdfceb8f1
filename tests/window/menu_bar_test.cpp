// The menu bar that wraps its commands onto further rows: its layout in a window, and choosing
// its items with the mouse, the keyboard and assistive tools.

#include "tests/support/modal_guard.h"
#include "window/widgets/menu_bar.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kelmora {
namespace {

// Drives a menu bar holding seven commands with simulated mouse input, key presses and
// accessibility calls, and compares the outcome with one table of captions and access keys. For
// each test the fixture builds a fresh window with the bar above a focused line edit, and each
// action appends its index to a shared vector, so that vector tells which commands ran, how often
// and in what order. Geometry is read back from the bar instead of being fixed in pixels, and
// asserts guard the widths the cases rely on. Layout changes and presses from assistive tools take
// effect through events, so those tests let events run before they check. The parameterized suites
// build on the same fixture and add only a table of cases.
struct Command {
    const char* caption;
    const char* spokenName; // the caption as assistive tools read it
    // Must be the letter after & in the caption, because the tests press it with Alt and expect
    // this item to be chosen.
    Qt::Key accessKey;
};

// The program's seven commands, in the bar's order.
constexpr Command kCommands[] = {
    {"需用系数(&T)", "需用系数(T)", Qt::Key_T}, {"功率因数(&U)", "功率因数(U)", Qt::Key_U},
    {"三相电压(&V)", "三相电压(V)", Qt::Key_V}, {"额定功率(&W)", "额定功率(W)", Qt::Key_W},
    {"帮助(&X)", "帮助(X)", Qt::Key_X},         {"计算电流(&Y)", "计算电流(Y)", Qt::Key_Y},
    {"退出(&Z)", "退出(Z)", Qt::Key_Z},
};
// A signed int, because the loops compare it with int indexes and Qt's childCount() returns int.
constexpr int kCommandCount = static_cast<int>(std::size(kCommands));

constexpr int kClientWidth = 399; // the program window's client width
// Must hold all seven items in one row. The first wrapping test asserts this, and the renaming
// test starts from it.
constexpr int kWideWidth = 800;

// Gives for instance "(4,2 30x20)". It returns a std::string so that a caption, a plain char
// pointer, can be joined to it with + in rows().
std::string describe(QRect rect) {
    return QStringLiteral("(%1,%2 %3x%4)")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height())
        .toStdString();
}

// A window laid out as the program's: the bar is the layout's menu bar, over an entry that has
// the keyboard focus. Every item records its index in `chosen` when it is triggered.
class MenuBarTest : public ::testing::Test {
protected:
    // Runs before each test. A failed assert here is fatal, so gtest then skips the test body
    // instead of sending keys to a window that never became active.
    void SetUp() override {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        // Without margins the bar starts at (0, 0) and is as wide as the window, which the
        // geometry checks count on.
        layout->setContentsMargins(0, 0, 0, 0);
        // By default a layout keeps its top-level window from getting smaller than the contents'
        // minimum size. Lifting that lets a test shrink the window to 30 pixels.
        layout->setSizeConstraint(QLayout::SetNoConstraint);
        bar = new MenuBar;
        layout->setMenuBar(bar); // which makes it a child of the window
        entry = new QLineEdit(window.get());
        layout->addWidget(entry);
        layout->addStretch(); // keeps the entry right below the bar
        for (int i = 0; i < kCommandCount; ++i) {
            // The window owns the actions, not the bar, so they outlive both removeAction() and
            // the deletion of the bar.
            auto* action = new QAction(QString::fromUtf8(kCommands[i].caption), window.get());
            // The index is captured by value, since i changes with each turn of the loop. This
            // handler is connected first, so it records the choice before any handler that a test
            // connects later.
            QObject::connect(action, &QAction::triggered, [this, i] { chosen.push_back(i); });
            bar->addAction(action);
        }
        window->resize(kClientWidth, 200);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // Set once the window is active, so that the entry really has the keyboard focus when the
        // test body begins.
        entry->setFocus();
    }

    // Looks the action up by its present position. After a removal the later items move down by
    // one, so index 2 then names what was item 3 and no longer matches kCommands[2].
    QAction* item(int index) const { return bar->actions().at(index); }
    QPoint centreOf(int index) const { return bar->actionGeometry(item(index)).center(); }

    // Keeps the height and changes only the width. Events are processed so that the layout has
    // placed the bar and the entry before the caller reads their geometry.
    void resizeWindow(int width) {
        window->resize(width, window->height());
        QApplication::processEvents();
    }

    // Presses and releases keys where the keyboard focus is, as a user would.
    static void type(const std::vector<Qt::Key>& keys, Qt::KeyboardModifiers modifiers = {}) {
        for (Qt::Key key : keys) {
            // Looked up anew for each key, because a key such as F10 can move the focus and the
            // next one must go where it went.
            QWidget* focused = QApplication::focusWidget();
            // A fatal failure returns from type() only. The calling test goes on, and its later
            // checks still run.
            ASSERT_NE(focused, nullptr) << "nothing has the keyboard focus";
            QTest::keyClick(focused, key, modifiers);
        }
    }

    // The bar's rows, top to bottom, each the indexes of its items. Checks on the way that the
    // items are read left to right and top to bottom, that rows have one height and follow each
    // other without a gap, and that each row starts at the same left edge.
    std::vector<std::vector<int>> rows() const {
        std::vector<std::vector<int>> result;
        const QRect first = bar->actionGeometry(item(0));
        QRect previous;
        for (int i = 0; i < kCommandCount; ++i) {
            const QRect rect = bar->actionGeometry(item(i));
            SCOPED_TRACE(kCommands[i].spokenName + describe(rect));
            EXPECT_FALSE(rect.isEmpty());
            EXPECT_EQ(rect.height(), first.height());
            // A change of top edge marks a new row. Item 0 needs its own test because previous is
            // still an empty rectangle then.
            if (i == 0 || rect.top() != previous.top()) {
                if (i > 0) {
                    // QRect::bottom() is top + height - 1, so a row with top 2 and height 20 ends
                    // at 21 and the next one must start at 22.
                    EXPECT_EQ(rect.top(), previous.bottom() + 1);
                }
                EXPECT_EQ(rect.left(), first.left());
                result.emplace_back();
            } else {
                // right() is the last column inside the rectangle, so a greater left edge means
                // that neighbours do not overlap, while a gap between them is allowed.
                EXPECT_GT(rect.left(), previous.right());
            }
            result.back().push_back(i);
            previous = rect;
        }
        return result;
    }

    // Declared before the window and therefore destroyed after it, so the vector still exists
    // while the window and its actions are being torn down.
    std::vector<int> chosen;
    std::unique_ptr<QWidget> window;
    MenuBar* bar = nullptr;
    QLineEdit* entry = nullptr;
};

// The bar's height for a number of rows, measured against its own one-row height.
int heightOfRows(const MenuBar& bar, int rowCount) {
    // The one-row hint may include space around the items, so only the further rows are added as
    // bare item heights: three rows are the hint plus two item heights.
    const int rowHeight = bar.actionGeometry(bar.actions().front()).height();
    return bar.minimumSizeHint().height() + (rowCount - 1) * rowHeight;
}

TEST_F(MenuBarTest, WrapsOntoFurtherRowsWhenTheWindowIsTooNarrow) {
    // One row is wider than the program's window and narrower than a wide one.
    ASSERT_GT(bar->sizeHint().width(), kClientWidth);
    // These two bounds are preconditions of the cases below. If a font broke them, the test would
    // stop here and not report a wrapping error.
    ASSERT_LE(bar->sizeHint().width(), kWideWidth);

    // The window starts out narrow, so the wide case makes the bar go back to one row and the
    // second case makes it wrap again.
    const struct {
        int width;
        bool wraps;
    } cases[] = {{kWideWidth, false}, {kClientWidth, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        resizeWindow(c.width);
        const int rowCount = static_cast<int>(rows().size());
        if (c.wraps)
            EXPECT_GT(rowCount, 1);
        else
            EXPECT_EQ(rowCount, 1);
        for (int i = 0; i < kCommandCount; ++i)
            EXPECT_TRUE(bar->rect().contains(bar->actionGeometry(item(i))))
                << kCommands[i].spokenName << " is not wholly shown";
        // Position, width and height are checked together: the bar fills the window's width and
        // takes no more height than its rows need.
        EXPECT_EQ(bar->geometry(), QRect(0, 0, c.width, heightOfRows(*bar, rowCount)));
        EXPECT_EQ(entry->geometry().top(), bar->geometry().bottom() + 1);
    }
}

TEST_F(MenuBarTest, ItemWiderThanTheBarStaysAloneOnItsRow) {
    // Narrower than any single item, so each of the seven must get a row to itself, and the height
    // becomes the one-row hint plus six item heights.
    resizeWindow(30);
    const std::vector<std::vector<int>> itemRows = rows();
    ASSERT_EQ(itemRows.size(), std::size_t(kCommandCount));
    EXPECT_EQ(bar->height(), heightOfRows(*bar, kCommandCount));
    EXPECT_EQ(entry->geometry().top(), bar->geometry().bottom() + 1);
}

TEST_F(MenuBarTest, OneRowNeedsExactlyTheWidthOfTheSizeHint) {
    const int oneRow = bar->minimumSizeHint().height();
    EXPECT_EQ(bar->sizeHint().height(), oneRow);
    EXPECT_EQ(bar->heightForWidth(bar->sizeHint().width()), oneRow);
    // One pixel less than the hint must already cost a second row, which shows that the hint has
    // no slack in it.
    EXPECT_GT(bar->heightForWidth(bar->sizeHint().width() - 1), oneRow);
    EXPECT_EQ(bar->minimumSizeHint().width(), 0) << "the bar must not widen the window";
}

TEST_F(MenuBarTest, ClickChoosesTheItemUnderTheMouse) {
    for (int i = 0; i < kCommandCount; ++i) {
        SCOPED_TRACE(kCommands[i].spokenName);
        // Cleared for each item, so the comparison below also catches a click that triggers twice
        // or triggers a neighbour as well.
        chosen.clear();
        QTest::mouseClick(bar, Qt::LeftButton, {}, centreOf(i));
        EXPECT_EQ(chosen, std::vector{i});
        EXPECT_EQ(bar->actionAt(centreOf(i)), item(i));
    }
}

TEST_F(MenuBarTest, OnlyAReleaseOverThePressedItemChoosesIt) {
    const QPoint pastLastItem =
        bar->actionGeometry(item(kCommandCount - 1)).center() + QPoint(200, 0);
    // The point lies 200 pixels right of the last item's centre. Both asserts are needed: it must
    // still be on the bar, yet over no item, or the cases would test something else.
    ASSERT_TRUE(bar->rect().contains(pastLastItem));
    ASSERT_EQ(bar->actionAt(pastLastItem), nullptr);
    // Twenty pixels under the bar's lower edge but in the column of item 0, so only the vertical
    // position can make the release miss.
    const QPoint belowBar(centreOf(0).x(), bar->height() + 20);

    const struct {
        const char* what;
        std::vector<QPoint> path; // pressed at the first point, released at the last
        std::vector<int> chosen;
    } cases[] = {
        {"released where pressed", {centreOf(0), centreOf(0)}, {0}},
        {"released on another item", {centreOf(0), centreOf(1)}, {}},
        {"released on the bar past the items", {centreOf(0), pastLastItem}, {}},
        {"released below the bar", {centreOf(0), belowBar}, {}},
        {"moved away and back before the release", {centreOf(0), centreOf(1), centreOf(0)}, {0}},
        {"pressed past the items", {pastLastItem, centreOf(0)}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        chosen.clear();
        QTest::mousePress(bar, Qt::LeftButton, {}, c.path.front());
        // Starts at the second point and includes the last one, so the mouse has already moved to
        // the place where it is released. For item 0, item 1, item 0 that means two moves and then
        // the release over item 0.
        for (std::size_t step = 1; step < c.path.size(); ++step)
            QTest::mouseMove(bar, c.path[step]);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, c.path.back());
        EXPECT_EQ(chosen, c.chosen);
    }
}

TEST_F(MenuBarTest, HighlightFollowsTheMouse) {
    QTest::mouseMove(bar, centreOf(3));
    EXPECT_EQ(bar->activeAction(), item(3));
    QTest::mouseMove(bar, centreOf(5));
    EXPECT_EQ(bar->activeAction(), item(5));
    // Sent by hand, as no mouse move within the bar produces a leave event.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(bar, &leave);
    EXPECT_EQ(bar->activeAction(), nullptr);
}

// The bar has empty space past its last item. Moving there from an item puts the mouse's
// highlight out, but not the keyboard's.
TEST_F(MenuBarTest, HighlightGoesOutOverTheBarsEmptySpaceUnlessTheKeyboardSetIt) {
    const QPoint pastLastItem =
        bar->actionGeometry(item(kCommandCount - 1)).center() + QPoint(200, 0);
    ASSERT_TRUE(bar->rect().contains(pastLastItem));
    ASSERT_EQ(bar->actionAt(pastLastItem), nullptr);

    QTest::mouseMove(bar, centreOf(3));
    ASSERT_EQ(bar->activeAction(), item(3));
    QTest::mouseMove(bar, pastLastItem);
    EXPECT_EQ(bar->activeAction(), nullptr) << "with the mouse";

    // F10 lights item 0 and Right item 1. The mouse then takes the highlight to item 3, and
    // leaving for the empty space keeps it there, so Return must choose 3 and not 1.
    type({Qt::Key_F10, Qt::Key_Right});
    QTest::mouseMove(bar, centreOf(3));
    QTest::mouseMove(bar, pastLastItem);
    EXPECT_EQ(bar->activeAction(), item(3)) << "in keyboard mode, the last item the mouse lit";
    type({Qt::Key_Return});
    EXPECT_EQ(chosen, std::vector{3});
}

TEST_F(MenuBarTest, AltAndAccessKeyChooseTheItemWhileAnEntryHasFocus) {
    for (int i = 0; i < kCommandCount; ++i) {
        SCOPED_TRACE(kCommands[i].spokenName);
        chosen.clear();
        QTest::keyClick(entry, kCommands[i].accessKey, Qt::AltModifier);
        EXPECT_EQ(chosen, std::vector{i});
        EXPECT_TRUE(entry->hasFocus());
        EXPECT_EQ(bar->activeAction(), nullptr) << "Alt with a letter is no lone Alt";
    }
    // The letters went through the entry with Alt held, and none of them may have been typed into
    // it.
    EXPECT_EQ(entry->text(), QString());
}

struct KeyboardCase {
    const char* name;
    std::vector<Qt::Key> keys;
    // Empty when the keys leave the bar without choosing a command.
    std::optional<int> chosen;
};

// gtest finds this overload by the type's namespace and prints the case's name in its messages
// instead of the object's raw bytes.
void PrintTo(const KeyboardCase& c, std::ostream* out) {
    *out << c.name;
}

// MenuBarTest already derives from testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class KeyboardMode : public MenuBarTest, public ::testing::WithParamInterface<KeyboardCase> {};

TEST_P(KeyboardMode, ChoosesOrLeavesAndGivesTheFocusBack) {
    type(GetParam().keys);
    // Compares the whole list, so a command that was triggered twice fails as well as a wrong one.
    EXPECT_EQ(chosen, GetParam().chosen ? std::vector{*GetParam().chosen} : std::vector<int>{});
    EXPECT_EQ(bar->activeAction(), nullptr);
    EXPECT_TRUE(entry->hasFocus());
    type({Qt::Key_A});
    EXPECT_EQ(entry->text(), QStringLiteral("a")) << "typing goes to the entry again";
}

// Keyboard mode starts on item 0, so two Rights reach 2, Left wraps to 6, and Left then Right
// comes back to 0. Five Rights reach 5 whatever row that item is on. Return, Enter, Space, Down
// and Up each serve once as the key that chooses.
INSTANTIATE_TEST_SUITE_P(
    MenuBar, KeyboardMode,
    ::testing::Values(
        KeyboardCase{"F10ThenRightTwiceAndReturn",
                     {Qt::Key_F10, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return},
                     2},
        KeyboardCase{"AltAloneStartsItToo", {Qt::Key_Alt, Qt::Key_Right, Qt::Key_Enter}, 1},
        KeyboardCase{
            "LeftFromTheFirstWrapsToTheLast", {Qt::Key_F10, Qt::Key_Left, Qt::Key_Space}, 6},
        KeyboardCase{"RightFromTheLastWrapsToTheFirst",
                     {Qt::Key_F10, Qt::Key_Left, Qt::Key_Right, Qt::Key_Down},
                     0},
        KeyboardCase{"RightGoesOnIntoTheNextRow",
                     {Qt::Key_F10, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right,
                      Qt::Key_Right, Qt::Key_Up},
                     5},
        KeyboardCase{"EscLeaves", {Qt::Key_F10, Qt::Key_Right, Qt::Key_Escape}, std::nullopt},
        KeyboardCase{"AltLeaves", {Qt::Key_F10, Qt::Key_Right, Qt::Key_Alt}, std::nullopt},
        KeyboardCase{"F10Leaves", {Qt::Key_F10, Qt::Key_F10}, std::nullopt}),
    [](const ::testing::TestParamInfo<KeyboardCase>& info) { return info.param.name; });

// What comes between Alt going down and coming up and makes it no lone Alt: its release then
// leaves the bar alone.
struct AltInterruption {
    const char* name;
    bool entryFocused; // when Alt goes down
    // A plain function pointer, so the cases must be lambdas without captures. What they need from
    // the test, the entry and a second window, is passed in.
    void (*interrupt)(QLineEdit& entry, QWidget& otherWindow);
};

void PrintTo(const AltInterruption& c, std::ostream* out) {
    *out << c.name;
}

class LoneAltEndedBy : public MenuBarTest, public ::testing::WithParamInterface<AltInterruption> {};

TEST_P(LoneAltEndedBy, ItsRelease) {
    // Stays hidden unless the case shows it. Being local to the test, it is gone before the next
    // one starts.
    QWidget otherWindow;
    otherWindow.resize(100, 100);
    if (!GetParam().entryFocused)
        entry->clearFocus();
    // With nothing focused the press goes to the window itself, as a key would when no child has
    // the focus.
    QTest::keyPress(entry->hasFocus() ? static_cast<QWidget*>(entry) : window.get(), Qt::Key_Alt);
    GetParam().interrupt(*entry, otherWindow);
    // Alt comes up where the keyboard is now.
    QWidget* keyboard = QApplication::focusWidget();
    // An interruption may leave no focus widget at all, for example after clearFocus(). The active
    // window then gets the release.
    QTest::keyRelease(keyboard ? keyboard : QApplication::activeWindow(), Qt::Key_Alt);
    EXPECT_EQ(bar->activeAction(), nullptr);
    EXPECT_FALSE(bar->hasFocus());

    // Brings every case back to the same state, with the other window hidden and the entry
    // focused, before a clean Alt is tried. This shows that an interruption spoils only the Alt it
    // came in.
    otherWindow.hide();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    entry->setFocus();
    type({Qt::Key_Alt});
    EXPECT_EQ(bar->activeAction(), item(0)) << "the next lone Alt counts again";
    EXPECT_EQ(chosen, std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(
    MenuBar, LoneAltEndedBy,
    ::testing::Values(
        AltInterruption{"AClick", true,
                        [](QLineEdit& entry, QWidget&) {
                            // Carries the Alt modifier because Alt is still down at this moment.
                            QTest::mouseClick(&entry, Qt::LeftButton, Qt::AltModifier);
                        }},
        AltInterruption{"TheFocusLeavingTheEntry", true,
                        [](QLineEdit& entry, QWidget&) { entry.clearFocus(); }},
        AltInterruption{"AnotherWindowTakingTheKeyboard", true,
                        [](QLineEdit&, QWidget& otherWindow) {
                            otherWindow.show();
                            otherWindow.activateWindow();
                            // The test releases Alt where the keyboard is, so the other window
                            // must really be active before this returns.
                            ASSERT_TRUE(QTest::qWaitForWindowActive(&otherWindow));
                        }},
        // Nothing in the window has the focus: only the window itself hears that it lost it.
        AltInterruption{"TheWindowDeactivated", false,
                        [](QLineEdit&, QWidget& otherWindow) {
                            otherWindow.show();
                            otherWindow.activateWindow();
                            ASSERT_TRUE(QTest::qWaitForWindowActive(&otherWindow));
                        }}),
    [](const ::testing::TestParamInfo<AltInterruption>& info) { return info.param.name; });

// A dialog's default button or Esc shortcut must not take the keys that drive the bar.
TEST_F(MenuBarTest, KeyboardModeKeepsItsKeysFromTheWindowsShortcuts) {
    // Records which of the window's own shortcuts fired. Each one that does is a key the bar
    // failed to keep.
    std::vector<Qt::Key> windowShortcuts;
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        auto* shortcut = new QShortcut(QKeySequence(key), window.get());
        QObject::connect(shortcut, &QShortcut::activated,
                         [&windowShortcuts, key] { windowShortcuts.push_back(key); });
    }
    // Return chooses item 1 and thereby ends keyboard mode, so a second F10 is needed to have a
    // mode for Escape to leave.
    type({Qt::Key_F10, Qt::Key_Right, Qt::Key_Return, Qt::Key_F10, Qt::Key_Escape});
    EXPECT_EQ(chosen, std::vector{1});
    EXPECT_EQ(windowShortcuts, std::vector<Qt::Key>{});

    type({Qt::Key_Return, Qt::Key_Escape});
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // comma inside the braces.
    EXPECT_EQ(windowShortcuts, (std::vector{Qt::Key_Return, Qt::Key_Escape}))
        << "outside keyboard mode they are the window's again";
}

// Fusion, for one, draws nothing for an item that is merely under the mouse, but a pressed item
// and the keyboard's highlight must show.
TEST_F(MenuBarTest, PressedAndKeyboardHighlightedItemsAreDrawnLit) {
    const QRect place = bar->actionGeometry(item(1));
    // The reference for both cases, taken before anything is pressed or lit. Only the rectangle of
    // item 1 is compared, so changes elsewhere on the bar do not count.
    const QImage atRest = bar->grab(place).toImage();
    const QPoint pastLastItem =
        bar->actionGeometry(item(kCommandCount - 1)).center() + QPoint(200, 0);
    // Each case enters its state and leaves it again without choosing. The mouse is released past
    // the last item and the keyboard mode ends with Escape, which is why the list of choices must
    // be empty at the end.
    const struct {
        const char* state;
        std::function<void()> enter;
        std::function<void()> leave;
    } cases[] = {
        {"pressed", [&] { QTest::mousePress(bar, Qt::LeftButton, {}, centreOf(1)); },
         [&] { QTest::mouseRelease(bar, Qt::LeftButton, {}, pastLastItem); }},
        {"highlighted by the keyboard",
         [] {
             type({Qt::Key_F10, Qt::Key_Right});
         },
         [] { type({Qt::Key_Escape}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        c.enter();
        EXPECT_NE(bar->grab(place).toImage(), atRest);
        c.leave();
        // Also makes sure that the second case starts from the same picture as the first.
        EXPECT_EQ(bar->grab(place).toImage(), atRest);
    }
    EXPECT_EQ(chosen, std::vector<int>{});
}

TEST_F(MenuBarTest, LeavingTheWindowEndsKeyboardMode) {
    type({Qt::Key_F10});
    ASSERT_EQ(bar->activeAction(), item(0));
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(bar->activeAction(), nullptr);

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // When the window becomes active again Qt gives the focus back to the window's own focus
    // widget. That must be the entry, not the bar.
    EXPECT_TRUE(entry->hasFocus());
}

// A command may open a modal box, whose event loop runs inside the trigger. By then the bar
// must have let go of the mouse and the keyboard.
TEST_F(MenuBarTest, CommandThatOpensAModalBoxFindsTheBarAtRest) {
    constexpr int opensBox = 5;
    // Connected after the fixture's handler, so the index is recorded before exec() blocks. The
    // window as context ends the connection along with it.
    QObject::connect(item(opensBox), &QAction::triggered, window.get(), [this] {
        QDialog box(window.get());
        box.exec();
    });
    const struct {
        const char* how;
        std::function<void()> choose;
    } cases[] = {
        {"click", [&] { QTest::mouseClick(bar, Qt::LeftButton, {}, centreOf(opensBox)); }},
        {"access key", [] { type({kCommands[opensBox].accessKey}, Qt::AltModifier); }},
        {"keyboard mode",
         [] {
             // From item 0 the first Left wraps to 6 and the second reaches 5, the item that opens
             // the box.
             type({Qt::Key_F10, Qt::Key_Left, Qt::Key_Left, Qt::Key_Return});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        window->activateWindow(); // the box leaves it inactive on the offscreen platform
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        chosen.clear();
        // Both start with values that differ from the expected ones, so the checks below fail if
        // the handler never ran.
        QAction* activeDuringBox = item(0);
        QWidget* focusDuringBox = nullptr;
        // Has to be set up before the choice, because exec() does not return until something
        // closes the box.
        test::handleNextModal([&](QWidget* box) {
            activeDuringBox = bar->activeAction();
            // Asks the window for its own focus widget, since the application's focus may belong
            // to the box at this point.
            focusDuringBox = window->focusWidget();
            box->close();
        });
        c.choose();
        EXPECT_FALSE(test::modalHandlerPending()) << "no box was opened";
        EXPECT_EQ(chosen, std::vector{opensBox});
        EXPECT_EQ(activeDuringBox, nullptr);
        EXPECT_EQ(focusDuringBox, entry) << "the window's focus goes back before the command";
        EXPECT_EQ(window->focusWidget(), entry);

        chosen.clear();
        // A press or highlight left over from before the box would show here as a missing or wrong
        // choice.
        QTest::mouseClick(bar, Qt::LeftButton, {}, centreOf(0));
        EXPECT_EQ(chosen, std::vector{0}) << "the bar works on afterwards";
    }
}

TEST_F(MenuBarTest, RenamedItemTakesItsNewWidthAndAccessKey) {
    resizeWindow(kWideWidth);
    ASSERT_EQ(rows().size(), 1u);
    const int oldWidth = bar->actionGeometry(item(0)).width();

    // The four characters repeated twelve times make 48, plus the access key in brackets, so this
    // one item is meant to push the row past the wide window. The assert below confirms it for the
    // font in use.
    item(0)->setText(QStringLiteral("需用系数").repeated(12) + QStringLiteral("(&Q)"));
    ASSERT_GT(bar->sizeHint().width(), kWideWidth) << "the new caption needs another row";
    QApplication::processEvents(); // the window lays itself out again
    EXPECT_GT(bar->actionGeometry(item(0)).width(), oldWidth);
    // rows() is called again because it also checks that the other items were moved along without
    // gaps between rows or overlaps.
    const int rowCount = static_cast<int>(rows().size());
    EXPECT_GT(rowCount, 1);
    EXPECT_EQ(bar->height(), heightOfRows(*bar, rowCount));
    EXPECT_EQ(entry->geometry().top(), bar->geometry().bottom() + 1);

    type({Qt::Key_T}, Qt::AltModifier);
    // The entry has the focus here, so Alt with the old letter has its normal way to the bar and
    // must still find no item.
    EXPECT_EQ(chosen, std::vector<int>{}) << "the old access key is free";
    type({Qt::Key_Q}, Qt::AltModifier);
    EXPECT_EQ(chosen, std::vector{0});
}

TEST_F(MenuBarTest, RemovedItemLeavesTheBarAndFreesItsAccessKey) {
    QAction* removed = item(2);
    const QRect place = bar->actionGeometry(removed);
    bar->removeAction(removed);

    EXPECT_TRUE(bar->actionGeometry(removed).isEmpty());
    // Read without processing events first: the next item must be reported in the freed place
    // straight away.
    EXPECT_EQ(bar->actionGeometry(item(2)).topLeft(), place.topLeft());
    // The removed action still exists, as the window owns it, so an access key left registered
    // would show up as a choice.
    type({kCommands[2].accessKey}, Qt::AltModifier);
    EXPECT_EQ(chosen, std::vector<int>{});
}

// Removing the item the keyboard highlights leaves keyboard mode on with nothing highlighted:
// Left then starts from the last item, Right from the first, as from either end of the row.
TEST_F(MenuBarTest, WithTheHighlightedItemRemovedLeftAndRightStartFromEitherEnd) {
    const struct {
        const char* what;
        std::vector<Qt::Key> toHighlight;
        int removed;
        Qt::Key key;
        int chosen;
    } cases[] = {
        {"left, with the first removed", {}, 0, Qt::Key_Left, 6},
        {"right, with the first removed", {}, 0, Qt::Key_Right, 1},
        {"left, with a middle one removed", {Qt::Key_Right, Qt::Key_Right}, 2, Qt::Key_Left, 6},
        {"right, with the last removed", {Qt::Key_Left}, 6, Qt::Key_Right, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        chosen.clear();
        type({Qt::Key_F10});
        type(c.toHighlight);
        QAction* removed = item(c.removed);
        ASSERT_EQ(bar->activeAction(), removed);
        bar->removeAction(removed);
        EXPECT_EQ(bar->activeAction(), nullptr);
        ASSERT_TRUE(bar->hasFocus()) << "keyboard mode ended with the item";
        type({c.key, Qt::Key_Return});
        EXPECT_EQ(chosen, std::vector{c.chosen});
        EXPECT_TRUE(entry->hasFocus());
        bar->insertAction(c.removed < kCommandCount - 1 ? item(c.removed) : nullptr, removed);
    }
}

TEST_F(MenuBarTest, AssistiveToolsSeeAMenuBarOfPressableItems) {
    QAccessibleInterface* menuBar = QAccessible::queryAccessibleInterface(bar);
    ASSERT_NE(menuBar, nullptr);
    EXPECT_EQ(menuBar->role(), QAccessible::MenuBar);
    ASSERT_EQ(menuBar->childCount(), kCommandCount);
    for (int i = 0; i < kCommandCount; ++i) {
        SCOPED_TRACE(kCommands[i].spokenName);
        QAccessibleInterface* menuItem = menuBar->child(i);
        ASSERT_NE(menuItem, nullptr);
        EXPECT_EQ(menuItem->role(), QAccessible::MenuItem);
        EXPECT_EQ(menuItem->text(QAccessible::Name), QString::fromUtf8(kCommands[i].spokenName));
        // Built by QKeySequence in its native form, typically "Alt+T" for the first item, so the
        // expectation follows the platform's way of writing shortcuts.
        const QString accessKey =
            QKeySequence(Qt::ALT | kCommands[i].accessKey).toString(QKeySequence::NativeText);
        EXPECT_EQ(menuItem->text(QAccessible::Accelerator), accessKey);
        EXPECT_EQ(menuItem->parent(), menuBar);
        EXPECT_EQ(menuBar->indexOfChild(menuItem), i);
        const QRect place = bar->actionGeometry(item(i));
        // Accessibility rectangles are in screen coordinates, while actionGeometry() is relative
        // to the bar.
        EXPECT_EQ(menuItem->rect(), QRect(bar->mapToGlobal(place.topLeft()), place.size()));
        EXPECT_EQ(menuBar->childAt(menuItem->rect().center().x(), menuItem->rect().center().y()),
                  menuItem);

        QAccessibleActionInterface* actions = menuItem->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        EXPECT_EQ(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                  QStringList{accessKey});
        chosen.clear();
        actions->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(chosen, std::vector<int>{}) << "the command waits for the event loop";
        // Delivers what the press has queued. A check right after doAction() would find nothing
        // chosen yet.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(chosen, std::vector{i});
    }
}

// The assistive tool's call returns before a box the command opens, not when it closes.
TEST_F(MenuBarTest, AssistiveToolsPressReturnsBeforeTheCommandOpensABox) {
    constexpr int opensBox = 5;
    QObject::connect(item(opensBox), &QAction::triggered, window.get(), [this] {
        QDialog box(window.get());
        box.exec();
    });
    // Set up before the press, so that it is still pending afterwards only if no box opened during
    // the call.
    test::handleNextModal([](QWidget* box) { box->close(); });
    QAccessibleInterface* menuItem = QAccessible::queryAccessibleInterface(bar)->child(opensBox);
    menuItem->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(test::modalHandlerPending()) << "the box opened inside the call";
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(test::modalHandlerPending()) << "no box was opened";
    EXPECT_EQ(chosen, std::vector{opensBox});
}

TEST_F(MenuBarTest, AssistiveToolsPressIsDroppedWithItsBar) {
    QAccessibleInterface* menuItem = QAccessible::queryAccessibleInterface(bar)->child(0);
    menuItem->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press is still queued at this point, and its action lives on in the window, so a press
    // that got through would record 0. From here on bar dangles, and item() must not be used
    // either because it reads from bar.
    delete bar;
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(chosen, std::vector<int>{});
}

TEST_F(MenuBarTest, AssistiveToolsFollowTheKeyboardHighlight) {
    QAccessibleInterface* menuBar = QAccessible::queryAccessibleInterface(bar);
    ASSERT_NE(menuBar, nullptr);
    type({Qt::Key_F10, Qt::Key_Right});
    // F10 lights item 0 and Right moves on to item 1, so exactly that child must be reported as
    // focused and the one just left must not.
    EXPECT_EQ(menuBar->focusChild(), menuBar->child(1));
    EXPECT_TRUE(menuBar->child(1)->state().focused);
    EXPECT_FALSE(menuBar->child(0)->state().focused);
}

} // namespace
} // namespace kelmora
