// Qt's own texts in the user's language, such as an entry's context menu; the program's own
// texts and the window's left-to-right reading stay as they are.

#include "app/qt_translation.h"
#include "app/qt_translations_folder.h"
#include "window/dialogs/message_box.h"
#include "window/tform1.h"

#include <QAccessible>
#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTranslator>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace kelmora {
namespace {

QStringList contextMenuTexts() {
    QLineEdit entry(QStringLiteral("0.9"));
    const std::unique_ptr<QMenu> menu(entry.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().section(u'\t', 0, 0);
    return texts;
}

bool hasChinese(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
}

class QtTranslation : public ::testing::Test {
protected:
    // Deleting the translator takes it out of the application again.
    std::unique_ptr<QTranslator> translator;
};

// Installs Qt's translation for the locale before each test. Wherever the tests run, Qt's
// translations are there: compiled into the program on Windows, and on Linux in the package
// qt6-translations-l10n, which debian/control's Build-Depends name for every build with its
// tests. So a missing translation is a fault (a misnamed folder, say), never a reason to skip.
// Done in SetUp, where a failure also keeps the test's body from running.
template <QLocale::Language language, QLocale::Territory territory>
class WithQtTranslation : public QtTranslation {
protected:
    void SetUp() override {
        const QLocale locale(language, territory);
        translator.reset(installQtTranslation(locale));
        // Looked up as Qt looks it up, "he_IL" falling back to "he".
        ASSERT_NE(translator, nullptr)
            << "Qt's translation for " << locale.name().toStdString() << " is not in "
            << qtTranslationsFolder().toStdString()
            << " (compiled in on Windows; on Linux, package qt6-translations-l10n)";
    }
};

using QtTranslationZhCn = WithQtTranslation<QLocale::Chinese, QLocale::China>;
using QtTranslationHebrew = WithQtTranslation<QLocale::Hebrew, QLocale::Israel>;
using QtTranslationGerman = WithQtTranslation<QLocale::German, QLocale::Germany>;

TEST_F(QtTranslationZhCn, EntryContextMenuIsChineseUnderZhCn) {
    const QStringList texts = contextMenuTexts();
    ASSERT_EQ(texts.size(), 7) << texts.join(u'|').toStdString();
    for (const QString& text : texts)
        EXPECT_TRUE(hasChinese(text)) << text.toStdString();
}

// What Qt names to assistive tools, such as a button's action, is in the user's language too.
TEST_F(QtTranslationZhCn, ActionsNamedToAssistiveToolsAreChinese) {
    QPushButton button(QStringLiteral("OK"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    const QString press = accessible->actionInterface()->localizedActionName(
        QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(hasChinese(press)) << press.toStdString();
}

// The keys beside the context menu's commands are named in the user's language: German calls
// Ctrl "Strg".
TEST_F(QtTranslationGerman, EntryContextMenuNamesItsKeysInGerman) {
    QLineEdit entry(QStringLiteral("0.9"));
    const std::unique_ptr<QMenu> menu(entry.createStandardContextMenu());
    const QAction* undo = menu->actions().value(0);
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->text().section(u'\t', 1), QStringLiteral("Strg+Z"))
        << undo->text().toStdString();
}

TEST_F(QtTranslationZhCn, ProgramTextsStayAsTheyAre) {
    MessageBox box(MessageBox::Kind::Error, QStringLiteral("Floating point overflow."));
    EXPECT_EQ(box.okButton()->text(), QStringLiteral("OK"));
    TForm1 form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Kelmora"));
    EXPECT_EQ(form.N3->text(), QStringLiteral("计算电流(&Y)"));
    EXPECT_EQ(form.Label2->text(), QStringLiteral("功率因数cosφ"));
}

TEST_F(QtTranslationHebrew, RightToLeftLanguageLeavesTheWindowLeftToRight) {
    EXPECT_FALSE(contextMenuTexts().contains(QStringLiteral("&Undo")));
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    TForm1 form;
    EXPECT_EQ(form.layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(form.Edit1->layoutDirection(), Qt::LeftToRight);
}

TEST_F(QtTranslation, LanguageWithoutTranslationIsNoError) {
    translator.reset(installQtTranslation(QLocale(QLocale::Swahili, QLocale::Kenya)));
    EXPECT_EQ(translator, nullptr);
}

} // namespace
} // namespace kelmora
