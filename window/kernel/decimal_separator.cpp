#include "window/kernel/decimal_separator.h"

namespace kelmora {

namespace {

char16_t current = u'.';

} // namespace

char16_t decimalSeparator() {
    return current;
}

void rereadDecimalSeparator() {
    current = userDecimalSeparator();
}

void startDecimalSeparator() {
    rereadDecimalSeparator();
    followUserLocaleChanges();
}

} // namespace kelmora
