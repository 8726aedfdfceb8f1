#include "window/kernel/user_locale.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <windows.h>

namespace kelmora {

namespace {

// Windows tells every top-level window that settings changed (the regional ones among them)
// with WM_SETTINGCHANGE; it reaches the filter through the window procedure of Qt's windows.
class SettingChangeFilter : public QObject, public QAbstractNativeEventFilter {
public:
    SettingChangeFilter(void (*changed)(), QObject* parent) : QObject(parent), changed_(changed) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType == "windows_generic_MSG" &&
            static_cast<const MSG*>(message)->message == WM_SETTINGCHANGE)
            changed_();
        return false;
    }

private:
    void (*changed_)();
};

} // namespace

char16_t userDecimalSeparator() {
    wchar_t separator[LOCALE_NAME_MAX_LENGTH] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator,
                        LOCALE_NAME_MAX_LENGTH) == 0 ||
        separator[0] == L'\0')
        return u'.';
    return static_cast<char16_t>(separator[0]);
}

void followUserLocaleChanges(void (*changed)()) {
    qApp->installNativeEventFilter(new SettingChangeFilter(changed, qApp));
}

} // namespace kelmora
