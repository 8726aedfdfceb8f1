#pragma once

namespace kelmora {

// Prepares the run-time environment once the application object exists: extended arithmetic,
// the application title, the decimal separator and the program icon.
void prepareApplication();

} // namespace kelmora
