#include "tests/support/comma_setting.h"
#include "tests/windows/regional_separator.h"

namespace kelmora {

void announceLocaleSettingChange() {
    sendSettingChange();
}

struct CommaSetting::Saved {
    RegionalSeparator separator; // puts the setting back, and says so, as it goes
};

CommaSetting::CommaSetting() : saved_(std::make_unique<Saved>()) {
    RegionalSeparator::set(L",");
    sendSettingChange();
}

CommaSetting::~CommaSetting() = default;

} // namespace kelmora
