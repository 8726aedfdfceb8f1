#include "app/command_line.h"

#include "app/console.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace kelmora {

namespace {

constexpr std::string_view kHelp =
    "Usage: kelmora [--help | --version]\n"
    "Computes the working current of a three-phase load, I = Kx × Pe / (Va × cosφ),\n"
    "in a window.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Other arguments are ignored.\n";

constexpr std::string_view kVersion = "kelmora " KELMORA_VERSION "\n";

int print(std::string_view text) {
    reachParentConsole();
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (std::fflush(stdout) == 0 && written)
        return EXIT_SUCCESS;
    std::fputs("kelmora: cannot write to standard output\n", stderr);
    return EXIT_FAILURE;
}

} // namespace

std::optional<int> answerCommandLine(int argc, const char* const argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--")
            break; // what follows are no options
        if (argument == "--help")
            return print(kHelp);
        if (argument == "--version")
            return print(kVersion);
    }
    // Empty differs from status 0: main tests whether a value is present, so a successful --help
    // still ends the program.
    return std::nullopt;
}

} // namespace kelmora
