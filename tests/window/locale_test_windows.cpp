// On Windows the decimal separator follows the user's regional settings, read again when
// Windows says that settings changed.

#include "tests/windows/regional_separator.h"
#include "window/kernel/decimal_separator.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <windows.h>

namespace kelmora {
namespace {

// Sets the user's decimal separator for one test and puts the old one back afterwards.
class RegionalSettings : public testing::Test {
protected:
    static void setDecimalSeparator(const wchar_t* separator) {
        ASSERT_TRUE(RegionalSeparator::set(separator));
    }

private:
    RegionalSeparator saved_;
};

TEST_F(RegionalSettings, ReadAgainOnlyWhenWindowsSaysTheyChanged) {
    const struct {
        const wchar_t* setting;
        char16_t separator;
    } cases[] = {
        {L",", u','},           // a comma, as in Germany
        {L"\u066B", u'\u066B'}, // Arabic decimal separator
        {L",.", u','},          // the first character of a longer setting
        {L",,,", u','},         // as long as the setting can be
        {L".", u'.'},
    };
    for (const auto& c : cases) {
        const char16_t before = decimalSeparator();
        setDecimalSeparator(c.setting);
        EXPECT_EQ(decimalSeparator(), before) << "no change was announced yet";
        sendSettingChange();
        EXPECT_EQ(decimalSeparator(), c.separator);
    }
}

// Counts the WM_SETTINGCHANGE messages that reach it, and lets each go on.
class SettingChangeCounter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType == "windows_generic_MSG" &&
            static_cast<const MSG*>(message)->message == WM_SETTINGCHANGE)
            ++count;
        return false;
    }
    int count = 0;
};

// The program only reads the message: Qt's own handling of it and DefWindowProc must still get
// it, for every top-level window. A filter installed later is asked first, so the program's
// filters (the application's children) are installed again after the counter, which then
// stands where Qt's handling does: it sees the message once, unless the program reports it
// handled.
TEST_F(RegionalSettings, TheChangeGoesOnToQtOnceTheSeparatorIsReadAgain) {
    QList<QAbstractNativeEventFilter*> programFilters;
    for (QObject* child : qApp->children())
        if (auto* filter = dynamic_cast<QAbstractNativeEventFilter*>(child))
            programFilters << filter;
    ASSERT_FALSE(programFilters.isEmpty());
    SettingChangeCounter counter; // takes itself out again as it goes
    for (QAbstractNativeEventFilter* filter : programFilters)
        qApp->removeNativeEventFilter(filter);
    qApp->installNativeEventFilter(&counter);
    for (QAbstractNativeEventFilter* filter : programFilters)
        qApp->installNativeEventFilter(filter);

    for (const wchar_t* setting : {L",", L"."}) {
        const int before = counter.count;
        setDecimalSeparator(setting);
        sendSettingChange();
        EXPECT_EQ(decimalSeparator(), char16_t(setting[0]));
        EXPECT_EQ(counter.count, before + 1) << "the program's filter kept the message";
    }
}

} // namespace
} // namespace kelmora
