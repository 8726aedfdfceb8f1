// The main window: its layout at start-up and its seven commands, driven as a user would.

#include "app/startup.h"
#include "tests/support/calculation_cases.h"
#include "tests/support/comma_setting.h"
#include "tests/support/modal_guard.h"
#include "tests/support/qt_printing.h"
#include "tests/support/window_wait.h"
#include "window/dialogs/message_box.h"
#include "window/kernel/decimal_separator.h"
#include "window/tform1.h"
#include "window/widgets/menu_bar.h"
#include "window/widgets/picture.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace kelmora {
namespace {

class Form : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm1>();
        showMainWindow(*form);
        ASSERT_TRUE(test::waitForWindowExposed(form.get()));
        activate();
    }

    // A closed box leaves the window inactive on the offscreen platform.
    void activate() {
        form->activateWindow();
        // A failed ASSERT returns only from this helper. When SetUp called it, gtest then skips
        // the test body, but a test that calls it directly runs on with the failure recorded.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Runs `command` and returns the text of the box it opens, closing the box with OK.
    QString boxTextOf(const std::function<void()>& command) {
        // Stays in place if the handler never runs, so that a comparison in the caller fails with
        // a readable value.
        QString text = QStringLiteral("<no box>");
        // The handler has to be set before the command runs: the box is opened and closed inside
        // command(), and `text` is returned right after it.
        test::handleNextModal([&](QWidget* modal) {
            auto* box = qobject_cast<MessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            text = box->text();
            QTest::mouseClick(box->okButton(), Qt::LeftButton);
        });
        command();
        // A handler still waiting at this point was not used by the command. It is reported here,
        // apart from whatever the caller then finds wrong with the text.
        EXPECT_FALSE(test::modalHandlerPending()) << "no box was opened";
        return text;
    }

    // Results and input errors arrive in the same kind of box, so the returned text is either the
    // sentence with the current or the error message.
    QString calculate() {
        return boxTextOf([this] { form->N3->trigger(); });
    }

    // Replaces the four texts directly, whether or not the pairs have been revealed.
    void setTexts(const QString& kx, const QString& cosPhi, const QString& va, const QString& pe) {
        form->Edit1->setText(kx);
        form->Edit2->setText(cosPhi);
        form->Edit3->setText(va);
        form->Edit4->setText(pe);
    }

    QList<QLabel*> captions() const {
        return {form->Label1, form->Label2, form->Label3, form->Label4};
    }
    QList<QLineEdit*> entries() const {
        return {form->Edit1, form->Edit2, form->Edit3, form->Edit4};
    }
    // In menu bar order, which MenuCaptionsCarryTheirAccessKeys checks. Help (N2) comes before the
    // calculation (N3).
    QList<QAction*> commands() const {
        return {form->g1, form->h1, form->n1, form->N11, form->N2, form->N3, form->N4};
    }

    std::unique_ptr<TForm1> form;
};

TEST_F(Form, StartsWithOnlyThePictureAndTheMenuBar) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kelmora"));
    EXPECT_EQ(form->objectName(), QStringLiteral("Form1"));
    EXPECT_TRUE(form->Image1->isVisible());
    EXPECT_TRUE(form->MainMenu1->isVisible());
    for (QWidget* control : captions())
        EXPECT_FALSE(control->isVisible()) << control->objectName().toStdString();
    for (QWidget* control : entries())
        EXPECT_FALSE(control->isVisible()) << control->objectName().toStdString();
}

TEST_F(Form, Geometry) {
    EXPECT_EQ(form->pos(), QPoint(253, 135));
    EXPECT_EQ(form->clientArea()->size(), QSize(399, 223));
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a bar at y 0 that is 25
    // high has its bottom at 24, and the client area starts at 25.
    EXPECT_EQ(form->clientArea()->y(), form->MainMenu1->geometry().bottom() + 1);
    EXPECT_EQ(form->Image1->geometry(), form->clientArea()->rect());
    // No minimum is set, so the user may make the window smaller than it starts.
    EXPECT_EQ(form->minimumSize(), QSize(0, 0));
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
}

TEST_F(Form, CarriesTheProgramIconInEverySize) {
    const QList<QSize> sizes = {{16, 16}, {24, 24},   {32, 32},  {48, 48},
                                {64, 64}, {128, 128}, {256, 256}};
    // The lists are compared element by element, so the order matters as well as the sizes.
    EXPECT_EQ(QApplication::windowIcon().availableSizes(), sizes);
    for (const QSize& size : sizes) {
        SCOPED_TRACE(size.width());
        // One arg() call fills both places: 16 gives "/16x16.png".
        const QImage stored(QStringLiteral(KELMORA_ICON_DIR "/%1x%1.png").arg(size.width()));
        // Also catches a file that could not be loaded, since a null image has size 0 by 0.
        ASSERT_EQ(stored.size(), size);
        // Images of different formats do not compare equal, so the stored one is first brought to
        // the format expected from the pixmap.
        const QImage expected = stored.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(QApplication::windowIcon().pixmap(size).toImage(), expected);
        EXPECT_EQ(form->windowIcon().pixmap(size).toImage(), expected);
    }
}

TEST_F(Form, FieldPairs) {
    // Positions are relative to the client area. In each pair the caption starts 3 pixels below
    // the top of its entry, as with 33 and 30 in the first.
    const struct {
        const char* caption;
        QPoint captionAt;
        QRect entry;
        const char* text;
    } pairs[] = {
        {"需用系数  Kx", {10, 33}, {105, 30, 75, 28}, "0.9"},
        {"功率因数cosφ", {10, 72}, {105, 69, 75, 28}, "0.9"},
        {"三相电压  Va", {10, 112}, {105, 109, 75, 28}, "658.1793"},
        {"额定功率  Pe", {10, 152}, {105, 149, 75, 28}, "20000"},
    };
    // A pair gets its fonts and its caption's size when it is first revealed.
    for (QAction* reveal : {form->g1, form->h1, form->n1, form->N11})
        reveal->trigger();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        QLabel* caption = captions()[i];
        QLineEdit* entry = entries()[i];
        EXPECT_EQ(caption->objectName(), QStringLiteral("Label%1").arg(i + 1));
        EXPECT_EQ(entry->objectName(), QStringLiteral("Edit%1").arg(i + 1));
        EXPECT_EQ(caption->text(), QString::fromUtf8(pairs[i].caption));
        EXPECT_EQ(caption->pos(), pairs[i].captionAt);
        EXPECT_EQ(caption->size(), caption->sizeHint()) << "a caption sizes itself to its text";
        EXPECT_EQ(caption->alignment(), Qt::AlignCenter);
        // Without this a label lets its parent show through, and the green set in the palette
        // would not be painted.
        EXPECT_TRUE(caption->autoFillBackground());
        EXPECT_EQ(caption->palette().color(QPalette::Window), QColor(0, 255, 0));
        EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(Qt::black));
        EXPECT_TRUE(caption->font().bold());
        EXPECT_EQ(caption->font().pixelSize(), 14);
        // This is the family asked for, not the face found for it;
        // SongFaceStandsInForSimSunWithPhi checks the latter.
        EXPECT_EQ(caption->font().family(), QStringLiteral("宋体"));

        EXPECT_EQ(entry->geometry(), pairs[i].entry);
        EXPECT_EQ(entry->text(), QString::fromUtf8(pairs[i].text));
        EXPECT_TRUE(entry->hasFrame());
        EXPECT_FALSE(entry->isReadOnly());
        // White on this green has a contrast of about 1.05 / 0.204, or 5.1:1, above the 4.5:1 that
        // legibility_test.cpp requires. A lighter green could fall below it.
        EXPECT_EQ(entry->palette().color(QPalette::Base), QColor(0, 128, 0));
        EXPECT_EQ(entry->palette().color(QPalette::Text), QColor(Qt::white));
        EXPECT_FALSE(entry->font().bold());
        EXPECT_EQ(entry->font().pixelSize(), 14);
    }
}

// A screen reader meets a frame named Kelmora, and entries named by their captions, exactly as
// the captions read, and related to them both ways.
TEST_F(Form, ScreenReadersMeetAFrameAndEntriesNamedByTheirCaptions) {
    // Qt keeps and owns the interfaces it returns, so they are not deleted here.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Kelmora"));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        QAccessibleInterface* entry = QAccessible::queryAccessibleInterface(entries()[i]);
        QAccessibleInterface* caption = QAccessible::queryAccessibleInterface(captions()[i]);
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(entry->role(), QAccessible::EditableText);
        EXPECT_EQ(entry->text(QAccessible::Name), captions()[i]->text());
        EXPECT_EQ(entry->text(QAccessible::Value), entries()[i]->text());
        const auto labels = entry->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1);
        // Comparing pointers works because Qt returns the same cached interface each time it is
        // asked about the same widget.
        EXPECT_EQ(labels.front().first, caption);
        // The same relation seen from the caption: the entry must be the one thing it labels.
        const auto labelled = caption->relations(QAccessible::Labelled);
        ASSERT_EQ(labelled.size(), 1);
        EXPECT_EQ(labelled.front().first, entry);
    }
}

// A screen reader that reads an entry run by run (Orca 43) reads up to the end of the run it is
// in: the entry's text is one run, without attributes, from every offset, its end included.
TEST_F(Form, ScreenReadersReadAnEntrysTextAsOneRun) {
    for (const QString& text :
         {QStringLiteral("20000"), QStringLiteral("x"), QStringLiteral("计算 φ 0.9"), QString()}) {
        SCOPED_TRACE(text.toStdString());
        form->Edit4->setText(text);
        QAccessibleTextInterface* entry =
            QAccessible::queryAccessibleInterface(form->Edit4)->textInterface();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->characterCount(), text.size());
        EXPECT_EQ(entry->text(0, int(text.size())), text);
        for (int offset = 0; offset <= text.size(); ++offset) {
            int start = -1;
            int end = -1;
            EXPECT_EQ(entry->attributes(offset, &start, &end), QString()) << "at " << offset;
            EXPECT_EQ(start, 0) << "at " << offset;
            EXPECT_EQ(end, text.size()) << "at " << offset;
        }
    }
}

// A reader reads a selection as its start and end, and asks for the text between: "179"
// selected in 658.1793 runs from 4 to 7, whichever way it was selected. A selection the reader
// makes is given the same way.
TEST_F(Form, ScreenReadersReadAnEntrysSelectionByStartAndEnd) {
    form->n1->trigger();
    QLineEdit* entry = form->Edit3;
    ASSERT_EQ(entry->text(), QStringLiteral("658.1793"));
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(entry)->textInterface();
    ASSERT_NE(text, nullptr);
    const struct {
        int start, length; // as QLineEdit::setSelection takes them
        int readStart, readEnd;
    } cases[] = {
        {4, 3, 4, 7},  // forwards
        {7, -3, 4, 7}, // backwards, the cursor at its start
        {0, 8, 0, 8},  // the whole text
        {7, 1, 7, 8},  // the last character
    };
    for (const auto& c : cases) {
        entry->setSelection(c.start, c.length);
        ASSERT_EQ(text->selectionCount(), 1);
        int start = -1;
        int end = -1;
        text->selection(0, &start, &end);
        EXPECT_EQ(start, c.readStart) << c.start << "," << c.length;
        EXPECT_EQ(end, c.readEnd) << c.start << "," << c.length;
        EXPECT_EQ(text->text(start, end), entry->selectedText());
    }
    text->setSelection(0, 4, 7);
    EXPECT_EQ(entry->selectedText(), QStringLiteral("179"));
    text->removeSelection(0);
    EXPECT_FALSE(entry->hasSelectedText());
    EXPECT_EQ(text->selectionCount(), 0);
    text->addSelection(0, 3);
    EXPECT_EQ(entry->selectedText(), QStringLiteral("658"));
}

TEST_F(Form, SongFaceStandsInForSimSunWithPhi) {
    form->h1->trigger();
    // QFontInfo describes the font really used, whereas the label's font() only repeats the
    // request.
    const QFontInfo used(form->Label2->font());
    EXPECT_TRUE(used.family().contains(QStringLiteral("UMing"))) << used.family().toStdString();
    EXPECT_TRUE(QFontMetrics(form->Label2->font()).inFont(QChar(0x03C6)));
    // The two characters are φ, from this caption, and 计, from the calculation's result text.
    EXPECT_TRUE(QFontMetrics(form->Label2->font()).inFont(QChar(0x8BA1)));
}

TEST_F(Form, DrawingOrderIsPictureCaptionsEntries) {
    // Qt paints siblings in the order of this list, so a later child covers an earlier one. Were
    // the picture last, it would hide the captions and entries.
    const QObjectList children = form->clientArea()->children();
    const auto at = [&](QObject* child) { return children.indexOf(child); };
    for (QLabel* caption : captions())
        EXPECT_LT(at(form->Image1), at(caption));
    for (QLineEdit* entry : entries())
        for (QLabel* caption : captions())
            EXPECT_LT(at(caption), at(entry));
}

TEST_F(Form, RevealShowsExactlyTheChosenPairs) {
    // The third step repeats n1 to show that a second use does not hide the pair again. After
    // steps two and three alike, pairs 1 and 3 are visible.
    const struct {
        QAction* TForm1::*command;
        int pair;
    } order[] = {
        {&TForm1::n1, 2}, {&TForm1::g1, 0}, {&TForm1::n1, 2}, {&TForm1::N11, 3}, {&TForm1::h1, 1}};
    std::array<bool, 4> shown{};
    for (const auto& step : order) {
        (form.get()->*step.command)->trigger();
        shown[step.pair] = true;
        // All four pairs are checked after each step, so a command that reveals or hides another
        // pair is caught too.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(captions()[i]->isVisible(), shown[i]) << i;
            EXPECT_EQ(entries()[i]->isVisible(), shown[i]) << i;
        }
    }
}

TEST_F(Form, KeyboardReturnsToTheWindowAfterABox) {
    // A hidden entry cannot hold the focus, so its pair is revealed first.
    form->g1->trigger();
    form->Edit1->setFocus();
    EXPECT_EQ(calculate(), QStringLiteral("计算电流为：30.39（A）！"));
    // activate() is not called here: the window has to become active again without the test asking
    // for it.
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(QApplication::focusWidget(), form->Edit1);
}

TEST_F(Form, RevealKeepsTextAndFocus) {
    // Set while the pair is still hidden, so the text must survive the first reveal as well as the
    // repeated one.
    form->Edit3->setText(QStringLiteral("380"));
    form->g1->trigger();
    form->Edit1->setFocus();
    form->n1->trigger();
    form->n1->trigger();
    EXPECT_EQ(form->Edit3->text(), QStringLiteral("380"));
    EXPECT_TRUE(form->Edit1->hasFocus());
}

// Pairs revealed one after another; Tab goes round the visible entries in pair order, Shift+Tab
// the other way, each passing over the hidden ones.
TEST_F(Form, TabMovesAmongVisibleEntriesInOrder) {
    // Steps build on each other: `reveal` lists only the commands added, while `visible` names
    // every entry shown by then.
    const struct {
        const char* shown;
        std::vector<QAction*> reveal;
        std::vector<QLineEdit*> visible; // the entries Tab goes round, in pair order
    } steps[] = {
        {"pairs 1 and 4", {form->N11, form->g1}, {form->Edit1, form->Edit4}},
        {"pairs 1, 2 and 4", {form->h1}, {form->Edit1, form->Edit2, form->Edit4}},
        {"all four pairs", {form->n1}, {form->Edit1, form->Edit2, form->Edit3, form->Edit4}},
    };
    // From the first entry of `order`, each press must move to the next one, and round again.
    const auto goesRound = [](Qt::Key key, Qt::KeyboardModifiers modifiers,
                              const std::vector<QLineEdit*>& order) {
        order.front()->setFocus();
        for (std::size_t press = 1; press <= order.size(); ++press) {
            // Sent to whichever widget has the focus now, so each press goes on from where the
            // last one landed.
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
            // The remainder closes the circle: with three entries, presses 1, 2 and 3 must reach
            // elements 1, 2 and 0.
            EXPECT_EQ(QApplication::focusWidget(), order[press % order.size()])
                << QKeySequence(QKeyCombination(modifiers, key)).toString().toStdString()
                << ", press " << press;
        }
    };
    for (const auto& step : steps) {
        for (QAction* command : step.reveal)
            command->trigger();
        SCOPED_TRACE(step.shown);
        goesRound(Qt::Key_Tab, {}, step.visible);
        // Qt reports Shift+Tab as Key_Backtab. The reversed list makes the round start at the last
        // visible entry.
        goesRound(Qt::Key_Backtab, Qt::ShiftModifier, {step.visible.rbegin(), step.visible.rend()});
    }
}

TEST_F(Form, CalculatesFromTheHiddenDefaults) {
    // The number agrees with 0.9 × 20000 / (658.1793 × 0.9) = 30.387, rounded to two places.
    EXPECT_EQ(calculate(), QStringLiteral("计算电流为：30.39（A）！"));
    form->g1->trigger();
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("0.9")) << "revealing shows what was read";
}

TEST_F(Form, CalculationResultsAndFailures) {
    // One window serves all the cases, so each also runs in the state that the boxes before it
    // left behind.
    for (const test::CalculationCase& c : test::kCalculationCases) {
        SCOPED_TRACE(c.box);
        setTexts(QString::fromUtf8(c.kx), QString::fromUtf8(c.cosPhi), QString::fromUtf8(c.va),
                 QString::fromUtf8(c.pe));
        EXPECT_EQ(calculate(), QString::fromUtf8(c.box));
        EXPECT_EQ(form->Edit4->text(), QString::fromUtf8(c.pe)) << "texts are kept";
    }
}

TEST_F(Form, SameCommandAfterAnErrorBoxBehavesTheSame) {
    form->Edit3->setText(QStringLiteral("0"));
    // Asked twice, since the first failure must not change how the next one is handled. The valid
    // voltage then shows that calculation works again.
    EXPECT_EQ(calculate(), QStringLiteral("Floating point division by zero."));
    EXPECT_EQ(calculate(), QStringLiteral("Floating point division by zero."));
    form->Edit3->setText(QStringLiteral("658.1793"));
    EXPECT_EQ(calculate(), QStringLiteral("计算电流为：30.39（A）！"));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(Form, EntriesHaveNoLengthLimit) {
    // Longer than the 32767 characters a QLineEdit accepts by default; with that limit left in
    // place setText() would cut it.
    const QString longText(100000, u'7');
    form->Edit1->setText(longText);
    EXPECT_EQ(form->Edit1->text().size(), longText.size());
}

TEST_F(Form, AHugePastedEntryIsReportedWhole) {
    form->g1->trigger();
    // 1,048,576 sevens, and an x that keeps the text from being a number, so the whole of it has
    // to appear in the message.
    const QString huge = QString(1 << 20, u'7') + u'x';
    QGuiApplication::clipboard()->setText(huge);
    form->Edit1->setFocus();
    // Selects the default text so that the paste replaces it instead of adding to it.
    QTest::keyClick(form->Edit1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form->Edit1, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(form->Edit1->text(), huge);
    EXPECT_EQ(calculate(), u'\'' + huge + QStringLiteral("' is not a valid floating point value."));
    EXPECT_EQ(form->Edit1->text(), huge);
}

TEST_F(Form, StrangeTextsAreReadOrReportedLiterally) {
    // Each would come out changed if the message were cut at a NUL, used as a format, shown as
    // markup or searched for access keys. "&&9", for instance, must keep both ampersands.
    const QString texts[] = {
        QStringLiteral("0.9") + QChar(u'\0'),           // NUL
        QString(QChar(0xD800)) + QStringLiteral("0.9"), // lone surrogate
        QStringLiteral("\u200F0.9"),                    // right-to-left mark
        QStringLiteral("😀"),
        QStringLiteral("%s%n%d"),
        QStringLiteral("<b>x</b>"),
        QStringLiteral("&"),
        QStringLiteral("&&9"),
        QStringLiteral("0.9\r\n"),
        QStringLiteral("０.９"), // full-width digits
    };
    for (const QString& text : texts) {
        form->Edit2->setText(text);
        // Read back because the message has to quote what the entry holds, even if that differs
        // from what was put in.
        const QString entry = form->Edit2->text();
        EXPECT_EQ(calculate(),
                  u'\'' + entry + QStringLiteral("' is not a valid floating point value."))
            << entry.toStdString();
        activate();
    }
    form->Edit2->setText(QStringLiteral("   0.9   ")); // spaces around a number are read
    EXPECT_EQ(calculate(), QStringLiteral("计算电流为：30.39（A）！"));
}

TEST_F(Form, HelpShowsContactAndDate) {
    const QString help = boxTextOf([this] { form->N2->trigger(); });
    // Only the shape is checked: something with an @, one space, and a date with year, month and
    // day signs. The anchors allow nothing before or after.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\S+@\\S+ \\d{4}年\\d{1,2}月\\d{1,2}日$"))
                    .match(help)
                    .hasMatch())
        << help.toStdString();
}

TEST_F(Form, ExitEndsTheEventLoopWithCodeZero) {
    // Queued before exec() so that the command runs inside the event loop it has to end.
    QTimer::singleShot(0, form.get(), [this] { form->N4->trigger(); });
    QTimer::singleShot(5000, qApp, [] { QApplication::exit(99); }); // never hang on a failure
    // Tells the two ways out apart: the exit command gives 0, the timeout gives 99.
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Form, EveryCommandStaysVisibleInTheMenuBar) {
    // The start-up width, a narrower one and a wider one.
    for (int width : {399, 250, 800}) {
        form->resize(width, form->height());
        // Lets the layout settle after the resize before positions are read.
        QApplication::processEvents();
        for (QAction* command : commands()) {
            const QRect item = form->MainMenu1->actionGeometry(command);
            // An item the menu bar does not show has an empty rectangle.
            EXPECT_FALSE(item.isEmpty()) << command->objectName().toStdString();
            EXPECT_TRUE(form->MainMenu1->rect().contains(item))
                << width << " " << command->objectName().toStdString();
        }
        // The client area must follow the bar's height at each width, and the picture must go on
        // filling it.
        EXPECT_EQ(form->clientArea()->y(), form->MainMenu1->height());
        EXPECT_EQ(form->Image1->size(), form->clientArea()->size());
    }
}

// The bar as the window opens at its own size, in the program's fonts: which items stand on
// which row, and each as wide as its caption is drawn, the access key's '&' not drawn and so
// not measured, within the style's margins.
TEST_F(Form, MenuBarRowsAtStartUp) {
    const struct {
        QAction* command;
        const char* drawn;
        int row;
    } items[] = {
        {form->g1, "需用系数(T)", 0},  {form->h1, "功率因数(U)", 0}, {form->n1, "三相电压(V)", 0},
        {form->N11, "额定功率(W)", 0}, {form->N2, "帮助(X)", 0},     {form->N3, "计算电流(Y)", 1},
        {form->N4, "退出(Z)", 1},
    };
    const MenuBar* bar = form->MainMenu1;
    ASSERT_EQ(bar->width(), 399);
    const int rowHeight = bar->actionGeometry(form->g1).height();
    const int firstTop = bar->actionGeometry(form->g1).top();
    for (const auto& item : items) {
        SCOPED_TRACE(item.drawn);
        const QRect place = bar->actionGeometry(item.command);
        EXPECT_EQ(place.top(), firstTop + item.row * rowHeight);
        EXPECT_LE(place.right(), bar->width());
        QStyleOptionMenuItem option;
        option.initFrom(bar);
        option.menuItemType = QStyleOptionMenuItem::Normal;
        option.text = item.command->text();
        const QSize text = bar->fontMetrics().size(0, QString::fromUtf8(item.drawn));
        EXPECT_EQ(
            place.width(),
            bar->style()->sizeFromContents(QStyle::CT_MenuBarItem, &option, text, bar).width());
    }
    EXPECT_EQ(form->clientArea()->y(), bar->height());
}

TEST_F(Form, MenuCaptionsCarryTheirAccessKeys) {
    const char* expected[] = {"需用系数(&T)", "功率因数(&U)", "三相电压(&V)", "额定功率(&W)",
                              "帮助(&X)",     "计算电流(&Y)", "退出(&Z)"};
    const char* names[] = {"g1", "h1", "n1", "N11", "N2", "N3", "N4"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(commands()[i]->text(), QString::fromUtf8(expected[i]));
        EXPECT_EQ(commands()[i]->objectName(), QString::fromUtf8(names[i]));
        EXPECT_TRUE(commands()[i]->shortcut().isEmpty()) << "no keyboard shortcut beyond Alt";
    }
    // Comparing the whole list also rules out an extra or misplaced item.
    EXPECT_EQ(form->MainMenu1->actions(), commands());
}

TEST_F(Form, AltLetterRunsEachCommand) {
    // Triggered directly because Edit1 must be visible to take the focus and receive the keys that
    // follow.
    form->g1->trigger();
    form->Edit1->setFocus();
    const struct {
        Qt::Key key;
        QLineEdit* revealed;
    } reveals[] = {{Qt::Key_U, form->Edit2}, {Qt::Key_V, form->Edit3}, {Qt::Key_W, form->Edit4}};
    for (const auto& reveal : reveals) {
        QTest::keyClick(form->Edit1, reveal.key, Qt::AltModifier);
        EXPECT_TRUE(reveal.revealed->isVisible()) << reveal.key;
    }
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("0.9")) << "the letters are not typed";
    // Returns the key press as a function without performing it, so that boxTextOf() can set its
    // handler first.
    const auto altKey = [this](Qt::Key key) {
        return [this, key] { QTest::keyClick(form->Edit1, key, Qt::AltModifier); };
    };
    EXPECT_TRUE(boxTextOf(altKey(Qt::Key_X)).contains(u'@'));
    activate();
    EXPECT_EQ(boxTextOf(altKey(Qt::Key_Y)), QStringLiteral("计算电流为：30.39（A）！"));
    activate();
    // Called at once, without boxTextOf(), because leaving the program opens no box.
    altKey(Qt::Key_Z)();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Form, ClickingAMenuItemRunsItsCommand) {
    // actionGeometry() is in the menu bar's own coordinates, as mouseClick() expects for that
    // widget.
    QTest::mouseClick(form->MainMenu1, Qt::LeftButton, {},
                      form->MainMenu1->actionGeometry(form->h1).center());
    EXPECT_TRUE(form->Edit2->isVisible());
    EXPECT_EQ(boxTextOf([this] {
                  QTest::mouseClick(form->MainMenu1, Qt::LeftButton, {},
                                    form->MainMenu1->actionGeometry(form->N3).center());
              }),
              QStringLiteral("计算电流为：30.39（A）！"));
}

// Switches the user's locale for one test and tells the application, as a settings change does.
// A comma for the user's decimal separator, set before the window is made.
class CommaLocale : public Form {
protected:
    void SetUp() override {
        comma.emplace();
        Form::SetUp();
    }
    void TearDown() override {
        Form::TearDown();
        comma.reset();
    }
    std::optional<CommaSetting> comma;
};

TEST_F(CommaLocale, UntouchedDefaultsFailOnTheFirstEntry) {
    // Makes sure the switch took effect, without which the expectation below would mean nothing.
    ASSERT_EQ(decimalSeparator(), u',');
    // The defaults are written with a dot and are not adapted to the locale, so the untouched text
    // is refused.
    EXPECT_EQ(calculate(), QStringLiteral("'0.9' is not a valid floating point value."));
}

TEST_F(CommaLocale, TextsTypedWithCommasReadAndWriteWithCommas) {
    // The last value has no separator and reads the same in either locale.
    setTexts(QStringLiteral("0,9"), QStringLiteral("0,9"), QStringLiteral("658,1793"),
             QStringLiteral("20000"));
    EXPECT_EQ(calculate(), QStringLiteral("计算电流为：30,39（A）！"));
}

} // namespace
} // namespace kelmora
