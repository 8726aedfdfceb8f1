#pragma once

#include <memory>

namespace kelmora {

// Tells the application that the user's locale settings changed, as the platform does: Qt's
// locale-change event on Linux, WM_SETTINGCHANGE on Windows, languagechange in the browser.
void announceLocaleSettingChange();

// For its lifetime, a comma is the user's decimal separator, set where the platform keeps it
// (LC_ALL on Linux, the regional settings on Windows, the page's navigator.language in the
// browser) and announced; the old setting is put back and announced at the end. The build picks
// comma_setting_posix.cpp, comma_setting_windows.cpp or comma_setting_wasm.cpp.
class CommaSetting {
public:
    CommaSetting();
    ~CommaSetting();
    CommaSetting(const CommaSetting&) = delete;
    CommaSetting& operator=(const CommaSetting&) = delete;

private:
    struct Saved; // the setting before, as the platform keeps it
    std::unique_ptr<Saved> saved_;
};

} // namespace kelmora
