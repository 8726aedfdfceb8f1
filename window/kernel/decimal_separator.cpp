#include "window/kernel/decimal_separator.h"

#include "window/kernel/user_locale.h"

namespace kelmora {

namespace {

char16_t current = u'.';

void readUserSetting() {
    current = userDecimalSeparator();
}

} // namespace

char16_t decimalSeparator() {
    return current;
}

void startDecimalSeparator() {
    readUserSetting();
    followUserLocaleChanges(readUserSetting);
}

} // namespace kelmora
