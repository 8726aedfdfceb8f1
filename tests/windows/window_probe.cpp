// Asks Windows, from beside the program, what X cannot tell under Wine: with no window manager a
// window Windows calls maximised or minimised keeps its X size and stays mapped. Also reads and
// empties the Windows clipboard, announces a change of settings and starts a program with a
// show state, as a shortcut does.
//
// Usage: window_probe window TITLE       the top-most visible top-level window named exactly
//                                        TITLE: its state, style and client area, one line
//        window_probe count TITLE        how many visible top-level windows are named TITLE
//        window_probe windows-of-class CLASS
//                                        the titles of the visible top-level windows of the
//                                        window class CLASS, UTF-8, one a line
//        window_probe texts              the texts of every visible top-level window and of its
//                                        controls, UTF-8, one a line: what a user reads there
//        window_probe close TITLE        asks that window to close, as its close button does
//        window_probe clipboard          the clipboard's text, UTF-8, its line ends as they are
//        window_probe clear-clipboard
//        window_probe setting-changed    broadcasts WM_SETTINGCHANGE for the regional settings
//        window_probe start SHOW PROGRAM starts PROGRAM with show state SHOW (a number, as
//                                        SW_SHOWMINNOACTIVE = 7), waits, exits with its status
// Exits 1 when there is no such window or text.

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <vector>
#include <windows.h>

namespace {

std::vector<HWND> windowsNamed(const wchar_t* title) {
    struct Search {
        const wchar_t* title;
        std::vector<HWND> found;
    } search{title, {}};
    // EnumWindows goes from the top of the Z order down.
    EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            auto* search = reinterpret_cast<Search*>(parameter);
            wchar_t text[256] = {};
            GetWindowTextW(window, text, 256);
            if (IsWindowVisible(window) && std::wcscmp(text, search->title) == 0)
                search->found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

int describeWindow(const wchar_t* title) {
    const std::vector<HWND> found = windowsNamed(title);
    if (found.empty())
        return 1;
    const HWND window = found.front();
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    RECT size{};
    GetClientRect(window, &size);
    POINT client{0, 0};
    ClientToScreen(window, &client);
    std::printf("zoomed=%d iconic=%d foreground=%d sizing_border=%d maximize_box=%d "
                "minimize_box=%d system_menu=%d client=%ld,%ld,%ldx%ld\n",
                IsZoomed(window) ? 1 : 0, IsIconic(window) ? 1 : 0,
                GetForegroundWindow() == window ? 1 : 0, (style & WS_THICKFRAME) ? 1 : 0,
                (style & WS_MAXIMIZEBOX) ? 1 : 0, (style & WS_MINIMIZEBOX) ? 1 : 0,
                (style & WS_SYSMENU) ? 1 : 0, client.x, client.y, size.right, size.bottom);
    return 0;
}

std::string utf8Of(const wchar_t* text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), length, nullptr, nullptr);
    utf8.pop_back(); // the terminating zero
    return utf8;
}

BOOL CALLBACK printText(HWND window, LPARAM) {
    wchar_t text[2048] = {};
    if (IsWindowVisible(window) && GetWindowTextW(window, text, 2048) > 0)
        std::printf("%s\n", utf8Of(text).c_str());
    return TRUE;
}

BOOL CALLBACK printTextsOf(HWND window, LPARAM parameter) {
    if (IsWindowVisible(window)) {
        printText(window, parameter);
        EnumChildWindows(window, printText, 0);
    }
    return TRUE;
}

int printWindowTexts() {
    return EnumWindows(printTextsOf, 0) ? 0 : 1;
}

int printWindowsOfClass(const wchar_t* className) {
    return EnumWindows(
               [](HWND window, LPARAM parameter) -> BOOL {
                   wchar_t name[256] = {};
                   GetClassNameW(window, name, 256);
                   if (IsWindowVisible(window) &&
                       std::wcscmp(name, reinterpret_cast<const wchar_t*>(parameter)) == 0) {
                       wchar_t text[2048] = {};
                       GetWindowTextW(window, text, 2048);
                       std::printf("%s\n", utf8Of(text).c_str());
                   }
                   return TRUE;
               },
               reinterpret_cast<LPARAM>(className))
               ? 0
               : 1;
}

int closeWindow(const wchar_t* title) {
    const std::vector<HWND> found = windowsNamed(title);
    return !found.empty() && PostMessageW(found.front(), WM_CLOSE, 0, 0) ? 0 : 1;
}

int printClipboard() {
    if (!OpenClipboard(nullptr))
        return 1;
    int status = 1;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        const std::string utf8 = utf8Of(static_cast<const wchar_t*>(GlobalLock(data)));
        GlobalUnlock(data);
        std::fwrite(utf8.data(), 1, utf8.size(), stdout);
        status = 0;
    }
    CloseClipboard();
    return status;
}

int clearClipboard() {
    if (!OpenClipboard(nullptr))
        return 1;
    const bool emptied = EmptyClipboard();
    CloseClipboard();
    return emptied ? 0 : 1;
}

int announceSettingChange() {
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"),
                        SMTO_ABORTIFHUNG, 5000, &answer);
    return 0;
}

int startProgram(const wchar_t* show, const wchar_t* program) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(std::wcstol(show, nullptr, 10));
    std::wstring commandLine = L"\"" + std::wstring(program) + L"\"";
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return 127;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}

} // namespace

int wmain(int argc, wchar_t* argv[]) {
    // Binary mode: the C library's text mode would write each "\n" as "\r\n".
    _setmode(_fileno(stdout), _O_BINARY);
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"window" && argc == 3)
        return describeWindow(argv[2]);
    if (command == L"count" && argc == 3) {
        std::printf("%zu\n", windowsNamed(argv[2]).size());
        return 0;
    }
    if (command == L"windows-of-class" && argc == 3)
        return printWindowsOfClass(argv[2]);
    if (command == L"texts" && argc == 2)
        return printWindowTexts();
    if (command == L"close" && argc == 3)
        return closeWindow(argv[2]);
    if (command == L"clipboard" && argc == 2)
        return printClipboard();
    if (command == L"clear-clipboard" && argc == 2)
        return clearClipboard();
    if (command == L"setting-changed" && argc == 2)
        return announceSettingChange();
    if (command == L"start" && argc == 4)
        return startProgram(argv[2], argv[3]);
    std::fputs("usage: window_probe window TITLE | count TITLE | windows-of-class CLASS | texts | "
               "close TITLE | clipboard | clear-clipboard | setting-changed | start SHOW PROGRAM\n",
               stderr);
    return 2;
}
