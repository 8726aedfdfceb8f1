#pragma once

#include <optional>
#include <string>

namespace kelmora {

// Windows' regional setting of the user's decimal separator (LOCALE_SDECIMAL), for the tests
// that change it.

// Tells the application that settings changed, as Windows does: WM_SETTINGCHANGE for "intl".
// Windows sends it to each top-level window, and the window procedure of Qt's windows hands it
// to the application's native event filters, then, unless one of them reports it handled, to
// Qt's own handling and DefWindowProc. The widget tests have no native window, so the message
// goes to the filters as that procedure gives it.
void sendSettingChange();

// The setting found when this is made is put back, and the change sent, when it goes.
class RegionalSeparator {
public:
    RegionalSeparator();
    ~RegionalSeparator();
    RegionalSeparator(const RegionalSeparator&) = delete;
    RegionalSeparator& operator=(const RegionalSeparator&) = delete;

    // The setting as it is now, whole; nothing when Windows gives none.
    static std::optional<std::wstring> current();
    // Sets it, without telling the application; false when Windows refuses the setting.
    static bool set(const std::wstring& separator);

private:
    std::optional<std::wstring> saved_;
};

} // namespace kelmora
