#include "app/startup_failure.h"

#include <cstdio>
#include <windows.h>

namespace kelmora {

QString packageOfPlatformPlugin(const QString&) {
    // The program carries its platform plugins inside itself; no package adds one.
    return {};
}

void tellStartupFailure(const QString& reason) {
    const QString text = QStringLiteral("kelmora: cannot start: %1").arg(reason);
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
    // Started from Explorer or a shortcut, the program has no standard error to write to: the
    // system's own message box says it instead.
    const HANDLE standardError = GetStdHandle(STD_ERROR_HANDLE);
    if (standardError == nullptr || standardError == INVALID_HANDLE_VALUE)
        MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(text.utf16()), L"kelmora",
                    MB_OK | MB_ICONERROR);
}

} // namespace kelmora
