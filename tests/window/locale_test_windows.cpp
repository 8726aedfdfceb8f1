// On Windows the decimal separator follows the user's regional settings, read again when
// Windows says that settings changed.

#include "tests/support/comma_setting.h"
#include "window/kernel/decimal_separator.h"

#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace kelmora {
namespace {

std::wstring regionalDecimalSeparator() {
    wchar_t separator[LOCALE_NAME_MAX_LENGTH] = {};
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, LOCALE_NAME_MAX_LENGTH);
    return separator;
}

// Sets the user's decimal separator for one test and puts the old one back afterwards.
class RegionalSettings : public testing::Test {
protected:
    void TearDown() override {
        SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved_.c_str());
        announceLocaleSettingChange();
    }
    static void setDecimalSeparator(const wchar_t* separator) {
        ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator));
    }

private:
    std::wstring saved_ = regionalDecimalSeparator();
};

TEST_F(RegionalSettings, ReadAgainOnlyWhenWindowsSaysTheyChanged) {
    const struct {
        const wchar_t* setting;
        char16_t separator;
    } cases[] = {
        {L",", u','},
        {L"\u066B", u'\u066B'}, // Arabic decimal separator
        {L",.", u','},          // the first character of a longer setting
        {L".", u'.'},
    };
    for (const auto& c : cases) {
        const char16_t before = decimalSeparator();
        setDecimalSeparator(c.setting);
        EXPECT_EQ(decimalSeparator(), before) << "no change was announced yet";
        announceLocaleSettingChange();
        EXPECT_EQ(decimalSeparator(), c.separator);
    }
}

} // namespace
} // namespace kelmora
