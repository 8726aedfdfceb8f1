#include "window/decimal_separator.h"

#include "window/user_locale.h"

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
