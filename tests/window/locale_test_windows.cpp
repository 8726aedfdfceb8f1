// On Windows the decimal separator follows the user's regional settings, read again when
// Windows says that settings changed.

#include "tests/windows/regional_separator.h"
#include "window/kernel/decimal_separator.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace kelmora
