// The information and error boxes: caption, text, button, keys, the Ctrl+C copy, and the text
// the error box makes of a failure message.

#include "calc/failure.h"
#include "tests/support/modal_guard.h"
#include "tests/support/qt_printing.h"
#include "tests/support/window_wait.h"
#include "window/dialogs/message_box.h"
#include "window/dialogs/ready_boxes.h"
#include "window/dispatcher.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

namespace kelmora {
namespace {

// Opens a box of the given kind, lets `act` work on it while it is open, and tells how it
// ended.
int runBox(MessageBox::Kind kind, const QString& text,
           const std::function<void(MessageBox*)>& act) {
    MessageBox box(kind, text);
    // Queued before exec(), which blocks until the box closes. The guard's timer runs the handler
    // from inside that nested event loop, so `act` has to close the box for runBox to return.
    test::handleNextModal([&](QWidget* modal) {
        // The guard hands over whichever modal window is active, so the handler first checks that
        // it is this box.
        EXPECT_EQ(modal, &box);
        act(&box);
    });
    const int result = box.exec();
    EXPECT_FALSE(test::modalHandlerPending());
    return result;
}

// Picks out labels by their pixmap: one that shows only text has a null pixmap and is left out, so
// an empty list means that the box has no icon.
QList<QLabel*> iconLabels(MessageBox* box) {
    QList<QLabel*> icons;
    for (QLabel* label : box->findChildren<QLabel*>())
        if (!label->pixmap().isNull())
            icons << label;
    return icons;
}

TEST(InformationBox, CaptionTextAndOneOkButton) {
    runBox(MessageBox::Kind::Information, QStringLiteral("计算电流为：30.39（A）！"),
           [](MessageBox* box) {
               EXPECT_EQ(box->windowTitle(), QStringLiteral("gui_tests"));
               EXPECT_EQ(box->text(), QStringLiteral("计算电流为：30.39（A）！"));
               EXPECT_TRUE(iconLabels(box).isEmpty()) << "the information box shows no icon";
               const auto buttons = box->findChildren<QPushButton*>();
               ASSERT_EQ(buttons.size(), 1);
               EXPECT_EQ(buttons.front()->text(), QStringLiteral("OK"));
               EXPECT_TRUE(buttons.front()->isDefault());
               EXPECT_TRUE(box->isModal());
               EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
               box->accept();
           });
}

TEST(InformationBox, EnterEscAndClickCloseIt) {
    // Return and the keypad's Enter are different keys in Qt, and the second carries the keypad
    // modifier, so each is tried on its own.
    const std::function<void(MessageBox*)> closers[] = {
        [](MessageBox* box) { QTest::keyClick(box, Qt::Key_Return); },
        [](MessageBox* box) { QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier); },
        [](MessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); },
        [](MessageBox* box) { QTest::mouseClick(box->okButton(), Qt::LeftButton); },
    };
    for (const auto& close : closers) {
        // Starts as true so that the check below also fails if the handler never runs. The handler
        // reads the visibility itself, because runBox destroys the box when it returns.
        bool stillOpenAfterwards = true;
        runBox(MessageBox::Kind::Information, QStringLiteral("x"), [&](MessageBox* box) {
            close(box);
            stillOpenAfterwards = box->isVisible();
        });
        EXPECT_FALSE(stillOpenAfterwards);
    }
}

// Qt's automatic text format would take the first two texts for rich text. The others hold printf
// conversions, an HTML entity, an ampersand that could pass for a shortcut mark, and a Windows
// line end; all must reach the label unchanged.
TEST(InformationBox, ShowsMarkupAndFormatCharactersAsTyped) {
    for (const QString& text :
         {QStringLiteral("<b>x</b>"), QStringLiteral("<img src=\"/etc/x.png\">"),
          QStringLiteral("%s%n &amp; &x"), QStringLiteral("a\r\nb")}) {
        runBox(MessageBox::Kind::Information, text, [&](MessageBox* box) {
            const auto labels = box->findChildren<QLabel*>();
            ASSERT_EQ(labels.size(), 1);
            EXPECT_EQ(labels.front()->textFormat(), Qt::PlainText);
            EXPECT_EQ(labels.front()->text(), text);
            box->accept();
        });
    }
}

TEST(InformationBox, CentredOnTheScreenAndWrappedWithinHalfItsWidth) {
    // 400 times five characters make 2,000 on a single line, with a space after each word where
    // the label can wrap.
    const QString longText = QStringLiteral("word ").repeated(400);
    runBox(MessageBox::Kind::Information, longText, [](MessageBox* box) {
        const QRect screen = box->screen()->availableGeometry();
        // One pixel of slack covers integer rounding. A box 301 pixels wide on a screen of 800
        // leaves 499 to share: placed at 249 its centre is 399, the same as the screen's, and
        // placed at 250 it is 400.
        EXPECT_LE(std::abs(box->frameGeometry().center().x() - screen.center().x()), 1);
        EXPECT_LE(std::abs(box->frameGeometry().center().y() - screen.center().y()), 1);
        const auto* label = box->findChild<QLabel*>();
        EXPECT_TRUE(label->wordWrap());
        EXPECT_LE(label->width(), screen.width() / 2);
        box->accept();
    });
}

// A text that needs no wrapping the box measures once, itself, rather than leaving it to the
// label at every size the layout asks for. The label must still give the layout what Qt's
// label would have found, or the box would not look as it did.
TEST(Boxes, AnUnwrappedTextTakesTheSizeQtsLabelWouldGiveIt) {
    for (const QString& text :
         {QString(), QStringLiteral("OK"), QStringLiteral("计算电流为：30.39（A）！"),
          QStringLiteral("'x' is not a valid floating point value."),
          QStringLiteral("  spaces before and after  "), QStringLiteral("two\nlines"),
          QStringLiteral("a\ttab"), QStringLiteral("x\n").repeated(1000)}) {
        SCOPED_TRACE(text.left(40).toStdString());
        MessageBox box(MessageBox::Kind::Information, text);
        // The box is never shown here, so style and font are applied by hand; sizes asked for
        // earlier could be measured with a different font.
        box.ensurePolished();
        QLabel* label = box.findChild<QLabel*>();
        // The qualified call skips virtual dispatch and runs Qt's own code on the same object.
        // Text, font and margins are thus the same on both sides, and only an override can make
        // the results differ.
        EXPECT_EQ(label->sizeHint(), label->QLabel::sizeHint());
        EXPECT_EQ(label->minimumSizeHint(), label->QLabel::minimumSizeHint());
        // The widths lie on both sides of the label's limits. With a minimum of 120 and a maximum
        // of 300 the heights are compared at 0, 119, 120, 300 and 1200.
        for (const int width : {0, label->minimumWidth() - 1, label->minimumWidth(),
                                label->maximumWidth(), 4 * label->maximumWidth()})
            EXPECT_EQ(label->heightForWidth(width), label->QLabel::heightForWidth(width))
                << "at width " << width;
    }
}

TEST(Boxes, AHugeTextStaysWithinTheScreenAndIsCopiedWhole) {
    // Three shapes strain the layout differently: 1,100,000 characters with spaces to wrap at,
    // 1,048,576 digits with nowhere to break, and 100,000 very short lines.
    const QString words = QStringLiteral("0123456789 ").repeated(100000);
    const QString unbroken(1 << 20, u'7');
    const QString lines = QStringLiteral("x\n").repeated(100000);
    for (const QString& text : {words, unbroken, lines}) {
        runBox(MessageBox::Kind::Error, text, [&](MessageBox* box) {
            const QRect screen = box->screen()->availableGeometry();
            EXPECT_LE(box->frameGeometry().height(), screen.height());
            EXPECT_LE(box->frameGeometry().width(), screen.width());
            EXPECT_TRUE(box->okButton()->isVisible());
            // The box may be too small to show everything, but neither its text nor the copy may
            // be cut to what fits.
            EXPECT_EQ(box->text(), text);
            QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
            // Looks for the text within the copy, which also holds the caption, the rules and the
            // button. For the third text this requires the bare \n line ends to be kept as they
            // are.
            EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(text));
            box->accept();
        });
    }
}

// Of a huge text the label holds the start, as much as fills it and no more than characters
// of a pixel each could cover of half the screen's width, down the whole screen; a screen
// reader is told what the label shows, not the million characters behind it.
TEST(Boxes, OfAHugeTextTheLabelAndTheBoxsNameHoldWhatCanShow) {
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        {"words, which wrap", QStringLiteral("0123456789 ").repeated(100000)},
        {"one unbroken word", QString(1 << 20, u'7')},
        {"short lines", QStringLiteral("x\n").repeated(500000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        runBox(MessageBox::Kind::Information, c.text, [&](MessageBox* box) {
            auto* label = box->findChild<QLabel*>();
            const QString shown = label->text();
            EXPECT_TRUE(c.text.startsWith(shown));
            const QRect screen = box->screen()->availableGeometry();
            const QFontMetrics metrics = label->fontMetrics();
            EXPECT_LE(shown.size(), qsizetype{screen.width() / 2} *
                                        (screen.height() / metrics.lineSpacing() + 1));
            // As large as the box lets it be, and all of it filled.
            const QSize most = label->maximumSize();
            EXPECT_TRUE(label->height() == most.height() || label->width() == most.width())
                << label->width() << "x" << label->height() << " of at most " << most.width() << "x"
                << most.height();
            const QRect laidOut =
                metrics.boundingRect(QRect(0, 0, label->width(), 0), Qt::TextWordWrap, shown);
            EXPECT_TRUE(laidOut.height() >= most.height() || laidOut.width() >= most.width())
                << "the " << shown.size() << " characters the label holds do not fill it";
            EXPECT_EQ(box->shownText(), shown);
            EXPECT_EQ(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name), shown);
            EXPECT_EQ(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), shown);
            box->accept();
        });
    }
}

TEST(Boxes, CtrlCBeepsAndCopiesTheBox) {
    // The layout Windows gives a message box copied with Ctrl+C: caption, text and buttons between
    // rules, three spaces after the button's name, and \r\n at the end of each line.
    const QString expected = QStringLiteral("---------------------------\r\n"
                                            "gui_tests\r\n"
                                            "---------------------------\r\n"
                                            "计算电流为：30.39（A）！\r\n"
                                            "---------------------------\r\n"
                                            "OK   \r\n"
                                            "---------------------------\r\n");
    // Emptied first, so that the same text left by an earlier test cannot satisfy the comparison.
    QGuiApplication::clipboard()->clear();
    runBox(MessageBox::Kind::Information, QStringLiteral("计算电流为：30.39（A）！"),
           [&](MessageBox* box) {
               // The beep is counted through the box's signal, as the sound itself leaves nothing
               // to check.
               QSignalSpy bell(box, &MessageBox::bellRung);
               QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
               EXPECT_EQ(bell.count(), 1);
               EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
               EXPECT_TRUE(box->isVisible()) << "copying leaves the box open";
               box->accept();
           });
}

TEST(Boxes, OnlyPlainCtrlCCopies) {
    // A known text goes in first; it is still there at the end only if none of the key presses
    // copied anything.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    runBox(MessageBox::Kind::Error, QStringLiteral("x"), [](MessageBox* box) {
        QSignalSpy bell(box, &MessageBox::bellRung);
        // The modifiers have to be Ctrl and nothing else: a test for Ctrl merely being among them
        // would let the first two presses copy.
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
        QTest::keyClick(box, Qt::Key_C);
        EXPECT_EQ(bell.count(), 0);
        box->accept();
    });
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

TEST(ErrorBox, StopIconAndTheErrorCopiedTheSameWay) {
    runBox(MessageBox::Kind::Error, QStringLiteral("Floating point overflow."),
           [](MessageBox* box) {
               EXPECT_EQ(iconLabels(box).size(), 1);
               EXPECT_EQ(box->windowTitle(), QStringLiteral("gui_tests"));
               EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
               QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
               // The \r\n in front ties the message to the start of its line, and the rule right
               // after it shows that the icon adds nothing to the copy.
               EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral(
                   "\r\nFloating point overflow.\r\n---------------------------\r\nOK   \r\n")));
               box->accept();
           });
}

// What counts is whether the last character is greater than "." (0x2E). The "w" of "overflow"
// (0x77) gets a full stop; ".", "!" (0x21), ")" (0x29) and the space (0x20) do not. An empty
// message has no last character and stays empty.
TEST(ErrorText, AddsAFullStopAfterCharactersThatSortAfterIt) {
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Floating point overflow", "Floating point overflow."},
        {"'0.9' is not a valid floating point value", "'0.9' is not a valid floating point value."},
        {"数据有问题", "数据有问题."}, // any character beyond ASCII sorts after "."
        {"a/", "a/."},                 // "/" is 0x2F
        {"Done.", "Done."},
        {"Stop!", "Stop!"},
        {"(x)", "(x)"},
        {"a-", "a-"}, // "-" is 0x2D
        {"trailing ", "trailing "},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown)) << c.message;
}

// A screen reader meets each box as a modal alert titled like the box, described by its
// message; it meets no icon, so the error box's is never read before the message.
TEST(Boxes, ScreenReadersMeetAModalAlertWhoseOneLabelIsTheMessage) {
    const struct {
        MessageBox::Kind kind;
        const char* text;
    } cases[] = {
        {MessageBox::Kind::Information, "计算电流为：30.39（A）！"},
        {MessageBox::Kind::Error, "Floating point overflow."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        runBox(c.kind, QString::fromUtf8(c.text), [&](MessageBox* box) {
            QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(box);
            ASSERT_NE(alert, nullptr);
            EXPECT_EQ(alert->role(), QAccessible::AlertMessage);
            // The message is said once, as the alert's name; the label that shows it repeats the
            // name, which readers pass over, and a description would repeat it again.
            EXPECT_EQ(alert->text(QAccessible::Name), QString::fromUtf8(c.text));
            EXPECT_EQ(alert->text(QAccessible::Description), QString());
            int labelsWithTheMessage = 0;
            QStringList childRoles;
            for (int i = 0; i < alert->childCount(); ++i) {
                QAccessibleInterface* child = alert->child(i);
                ASSERT_NE(child, nullptr) << i;
                EXPECT_EQ(alert->indexOfChild(child), i);
                childRoles << QString::number(child->role());
                if (child->role() == QAccessible::StaticText &&
                    child->text(QAccessible::Name) == QString::fromUtf8(c.text))
                    ++labelsWithTheMessage;
            }
            EXPECT_EQ(labelsWithTheMessage, 1);
            // The message and OK, whether or not the box shows an icon.
            EXPECT_EQ(childRoles, QStringList({QString::number(QAccessible::StaticText),
                                               QString::number(QAccessible::Button)}));
            if (box->icon()) {
                EXPECT_EQ(alert->indexOfChild(QAccessible::queryAccessibleInterface(box->icon())),
                          -1);
            }
            EXPECT_TRUE(alert->state().modal);
            box->accept();
        });
    }
}

// Over a window, the next box of a kind is made ready once one has closed. Assistive tools do
// not meet it among the application's windows until it opens, and it opens with its own text.
TEST(Boxes, AReadyBoxIsMetOnlyOnceOpenAndShowsItsOwnText) {
    QWidget window;
    window.show();
    // Gives the windows as assistive tools find them, which are the children of the application's
    // accessible object, and not Qt's own list of widgets.
    const auto applicationWindows = [] {
        QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
        QObjectList windows;
        for (int i = 0; i < application->childCount(); ++i)
            windows << application->child(i)->object();
        return windows;
    };
    // The second round starts with a box already waiting from the first, so a text left over from
    // "first" would show up there.
    for (const QString& text : {QStringLiteral("first"), QStringLiteral("second")}) {
        SCOPED_TRACE(text.toStdString());
        test::handleNextModal([&](QWidget* modal) {
            auto* box = qobject_cast<MessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), text);
            EXPECT_EQ(box->findChild<QLabel*>()->text(), text);
            EXPECT_TRUE(applicationWindows().contains(box));
            EXPECT_EQ(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name), text)
                << "the box is named by the text it opens with";
            box->accept();
        });
        // Returns only once the handler has closed the box, which is why the handler is queued
        // beforehand.
        showInformation(&window, text);
        // Pending events run first, since the next box need not exist yet when the call returns.
        QCoreApplication::processEvents();
        const auto ready = window.findChildren<MessageBox*>();
        // One in both rounds: the ready boxes are children of the window and must not pile up with
        // use.
        ASSERT_EQ(ready.size(), 1);
        EXPECT_FALSE(ready.front()->isVisible());
        EXPECT_FALSE(applicationWindows().contains(ready.front()));
        // Guards the check above it: if the list came back empty, the ready box would be absent
        // from it for the wrong reason.
        EXPECT_TRUE(applicationWindows().contains(&window));
    }
}

// Ready means with its native window made, and that leaves the window's own children alone.
TEST(Boxes, AWindowHoldsOneBoxOfEachKindReadyOnceDrawn) {
    QWidget window;
    const QWidget* inside = new QWidget(&window);
    holdBoxesReady(&window);
    EXPECT_TRUE(window.findChildren<MessageBox*>().isEmpty())
        << "nothing is made before the window is drawn";
    window.show();
    ASSERT_TRUE(test::waitForWindowExposed(&window));
    ASSERT_TRUE(test::waitUntil([&] { return window.findChildren<MessageBox*>().size() == 2; }));
    QList<MessageBox::Kind> kinds;
    for (const MessageBox* box : window.findChildren<MessageBox*>()) {
        EXPECT_FALSE(box->isVisible());
        EXPECT_NE(box->internalWinId(), 0U);
        kinds << box->kind();
    }
    EXPECT_EQ(inside->internalWinId(), 0U) << "the window's children stay without a native window";
    EXPECT_TRUE(kinds.contains(MessageBox::Kind::Information));
    EXPECT_TRUE(kinds.contains(MessageBox::Kind::Error));
}

// Lets `turns` turns of the event loop go by, each posted after the one before.
void letTurnsGoBy(int turns) {
    bool done = false;
    std::function<void(int)> turn = [&](int left) {
        if (left == 0)
            done = true;
        else
            QTimer::singleShot(0, [&turn, left] { turn(left - 1); });
    };
    turn(turns);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
}

// The window's hidden boxes that hold a native window, of each kind.
std::map<MessageBox::Kind, int> readyNativeBoxes(const QWidget& window) {
    std::map<MessageBox::Kind, int> found;
    for (const MessageBox* box : window.findChildren<MessageBox*>())
        if (!box->isVisible() && box->internalWinId() != 0)
            ++found[box->kind()];
    return found;
}

// Boxes are made ready after the window's first drawing, not as it is shown: a window shown but
// not drawn, as one started minimised is not on Windows or X11, has made no box and no native
// window. (The offscreen platform draws every window it shows, minimised or not: here the
// window's updates are held back instead.)
TEST(Boxes, NoneIsMadeReadyBeforeTheWindowIsFirstDrawn) {
    QWidget window;
    holdBoxesReady(&window);
    window.setUpdatesEnabled(false);
    window.show();
    // More turns than making both boxes ready takes.
    letTurnsGoBy(4);
    EXPECT_TRUE(window.findChildren<MessageBox*>().isEmpty())
        << window.findChildren<MessageBox*>().size() << " boxes made before the first drawing";
    window.setUpdatesEnabled(true);
    const std::map<MessageBox::Kind, int> each{{MessageBox::Kind::Information, 1},
                                               {MessageBox::Kind::Error, 1}};
    EXPECT_TRUE(test::waitUntil([&] { return readyNativeBoxes(window) == each; }));
}

// A box that opens before the window's ready boxes exist (an access key typed as the window
// appears) is a box made for it alone; the ready ones are made while it is open. Once it has
// closed, the window holds one box of each kind ready, not a second of its kind, for the rest
// of its life.
TEST(Boxes, ABoxOpenedBeforeTheReadyOnesLeavesOneOfEachKindReady) {
    QWidget window;
    holdBoxesReady(&window);
    window.show();
    const std::map<MessageBox::Kind, int> each{{MessageBox::Kind::Information, 1},
                                               {MessageBox::Kind::Error, 1}};
    test::handleNextModal([&](QWidget* modal) {
        EXPECT_TRUE(test::waitUntil([&] { return readyNativeBoxes(window) == each; }))
            << "the boxes were not made ready while one was open";
        static_cast<MessageBox*>(modal)->accept();
    });
    showInformation(&window, QStringLiteral("early"));
    letTurnsGoBy(4);
    EXPECT_EQ(readyNativeBoxes(window), each);
    EXPECT_EQ(window.findChildren<MessageBox*>().size(), 2);
}

TEST(Dispatcher, ShowsAFailureWithAFullStopAndCarriesOn) {
    QString shown;
    test::handleNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<MessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        shown = box->text();
        box->accept();
    });
    // The failure must end inside dispatchCommand, as an exception that escaped would fail the
    // test. Its message ends in "o", which sorts after ".", so the box shows it with a full stop
    // added.
    dispatchCommand(nullptr, [] { throw failures::divisionByZero(); });
    EXPECT_EQ(shown, QStringLiteral("Floating point division by zero."));
}

TEST(Dispatcher, ACommandThatSucceedsShowsNoBox) {
    // No handler is queued, so a box opened by mistake would be left to the modal guard, which
    // fails the test and closes the box after about three seconds.
    bool ran = false;
    dispatchCommand(nullptr, [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace kelmora
