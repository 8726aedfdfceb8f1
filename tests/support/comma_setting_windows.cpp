#include "tests/support/comma_setting.h"

#include <QAbstractEventDispatcher>
#include <windows.h>

namespace kelmora {

void announceLocaleSettingChange() {
    // Windows sends WM_SETTINGCHANGE to each top-level window, and the window procedure of
    // Qt's windows hands it to the application's native event filters. The widget tests have
    // no native window, so the message goes to the filters as that procedure gives it.
    MSG message{};
    message.message = WM_SETTINGCHANGE;
    message.lParam = reinterpret_cast<LPARAM>(L"intl");
    qintptr result = 0;
    QAbstractEventDispatcher::instance()->filterNativeEvent("windows_generic_MSG", &message,
                                                            &result);
}

CommaSetting::CommaSetting() {
    wchar_t separator[LOCALE_NAME_MAX_LENGTH] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator,
                        LOCALE_NAME_MAX_LENGTH) > 0)
        saved_ = QString::fromWCharArray(separator);
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L",");
    announceLocaleSettingChange();
}

CommaSetting::~CommaSetting() {
    if (!saved_.isNull())
        SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL,
                       reinterpret_cast<const wchar_t*>(saved_.utf16()));
    announceLocaleSettingChange();
}

} // namespace kelmora
