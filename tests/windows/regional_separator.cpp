#include "tests/windows/regional_separator.h"

#include <QAbstractEventDispatcher>
#include <iterator>
#include <windows.h>

namespace kelmora {

void sendSettingChange() {
    MSG message{};
    message.message = WM_SETTINGCHANGE;
    message.lParam = reinterpret_cast<LPARAM>(L"intl");
    qintptr result = 0;
    QAbstractEventDispatcher::instance()->filterNativeEvent("windows_generic_MSG", &message,
                                                            &result);
}

RegionalSeparator::RegionalSeparator() : saved_(current()) {}

RegionalSeparator::~RegionalSeparator() {
    if (saved_)
        set(*saved_);
    sendSettingChange();
}

std::optional<std::wstring> RegionalSeparator::current() {
    // LOCALE_SDECIMAL holds at most three characters and the terminating null.
    wchar_t separator[4] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator,
                        int(std::size(separator))) == 0)
        return std::nullopt;
    return separator;
}

bool RegionalSeparator::set(const std::wstring& separator) {
    return SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator.c_str()) != 0;
}

} // namespace kelmora
