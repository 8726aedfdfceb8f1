#pragma once

#include <optional>

namespace kelmora {

// Answers --help and --version on standard output, the console the program was started from on
// Windows, before anything of the window system is started, so that they need no display.
// Returns the exit status when one of them was asked for (the first one on the command line
// wins); every other argument is left alone.
std::optional<int> answerCommandLine(int argc, const char* const argv[]);

} // namespace kelmora
