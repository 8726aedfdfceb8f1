#pragma once

namespace kelmora {

// The decimal separator of the user's locale settings, "." when they have none. It is read by
// startDecimalSeparator() and again whenever the system says those settings changed.
char16_t decimalSeparator();

// Reads the separator and starts following changes of the settings; call once the application
// exists.
void startDecimalSeparator();

// Where the settings are kept, and how the system says they changed, differ by platform: the
// build picks one of decimal_separator_posix.cpp, decimal_separator_windows.cpp and
// decimal_separator_wasm.cpp (the browser's language), which give these two;
// decimal_separator.cpp gives the rest.

// The first character of the user's decimal separator setting, "." when it is empty.
char16_t userDecimalSeparator();

// Calls rereadDecimalSeparator() whenever the system says the user's locale settings changed,
// for as long as the application lives.
void followUserLocaleChanges();

// Reads the user's setting again.
void rereadDecimalSeparator();

} // namespace kelmora
