#pragma once

namespace kelmora {

// The decimal separator of the user's locale settings, "." when they have none. It is read by
// startDecimalSeparator() and again whenever the system says those settings changed.
char16_t decimalSeparator();

// Reads the separator and starts following changes of the settings; call once the application
// exists.
void startDecimalSeparator();

} // namespace kelmora
