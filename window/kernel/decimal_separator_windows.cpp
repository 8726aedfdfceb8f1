#include "window/kernel/decimal_separator.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <iterator>
#include <windows.h>

namespace kelmora {

namespace {

// Works around Qt 6.4.2 (the Qt the Windows build carries), which does not follow a change of
// the regional settings on Windows: QLocale::system() keeps the LOCALE_SDECIMAL its
// QSystemLocale read first (the system locale's data is copied once,
// QLocalePrivate::updateSystemPrivate); Qt's windows plugin handles WM_SETTINGCHANGE only for its
// theme; and QApplication's handling of QEvent::LocaleChange is compiled out on Windows ("#ifndef
// Q_OS_WIN", leaving it to a WM_SETTINGCHANGE handler that is not there). So the program asks
// Windows itself, at start-up and whenever Windows says settings changed. This file can go when
// QLocale::system() follows WM_SETTINGCHANGE (check again whenever scripts/windows-toolchain
// moves to a new Qt).
//
// Windows tells every top-level window that settings changed (the regional ones among them)
// with WM_SETTINGCHANGE; it reaches the filter through the window procedure of Qt's windows.
// The filter only looks: it reports the message unhandled, so that Qt's own handling and
// DefWindowProc still get it, for every top-level window.
class SettingChangeFilter : public QObject, public QAbstractNativeEventFilter {
public:
    using QObject::QObject;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType == "windows_generic_MSG" &&
            static_cast<const MSG*>(message)->message == WM_SETTINGCHANGE)
            rereadDecimalSeparator();
        return false;
    }
};

} // namespace

char16_t userDecimalSeparator() {
    // LOCALE_SDECIMAL holds at most three characters and the terminating null.
    wchar_t separator[4] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator,
                        int(std::size(separator))) == 0 ||
        separator[0] == L'\0')
        return u'.';
    return static_cast<char16_t>(separator[0]);
}

void followUserLocaleChanges() {
    qApp->installNativeEventFilter(new SettingChangeFilter(qApp));
}

} // namespace kelmora
