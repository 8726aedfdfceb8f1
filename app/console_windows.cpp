#include "app/console.h"

#include <cstdio>
#include <windows.h>

namespace kelmora {

namespace {

bool leadsSomewhere(DWORD stream) {
    const HANDLE handle = GetStdHandle(stream);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

} // namespace

void reachParentConsole() {
    // A redirection the caller made, or Wine's terminal from a Unix shell, is kept as it is.
    const bool output = leadsSomewhere(STD_OUTPUT_HANDLE);
    const bool errors = leadsSomewhere(STD_ERROR_HANDLE);
    if ((output && errors) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    // The C runtime took its streams from the handles the program started with: those that
    // were missing are opened again on the console now attached.
    if (!output)
        std::freopen("CONOUT$", "w", stdout);
    if (!errors)
        std::freopen("CONOUT$", "w", stderr);
}

} // namespace kelmora
