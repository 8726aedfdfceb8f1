#pragma once

#include <QString>

namespace kelmora {

// The decimal separator of a locale name such as "de_DE.UTF-8": its first character, "." when
// the locale has none.
char16_t decimalSeparatorOfLocale(const QString& localeName);

// The decimal separator of the user's locale (LC_ALL, else LC_NUMERIC, else LANG). It is read
// by startDecimalSeparator() and again whenever the application is told the locale changed.
char16_t decimalSeparator();

// Reads the separator and starts following locale changes; call once the application exists.
void startDecimalSeparator();

} // namespace kelmora
