#pragma once

namespace kelmora {

// Where the user's decimal separator comes from differs by platform; the build picks one of
// user_locale_posix.cpp, user_locale_windows.cpp and user_locale_wasm.cpp (the browser's
// language).

// The first character of the user's decimal separator setting, "." when it is empty.
char16_t userDecimalSeparator();

// Calls `changed` whenever the system says the user's locale settings changed, for as long as
// the application lives. Call once the application exists.
void followUserLocaleChanges(void (*changed)());

} // namespace kelmora
