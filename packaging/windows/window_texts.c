/* Prints the texts of every visible window on the screen and of the controls in it, one a line,
 * in UTF-8: what Windows shows a user (a box's message, a page's buttons), read from the Windows
 * side for packaging/windows/check.sh. */
#include <windows.h>

static void write_utf8(const wchar_t* text) {
    char bytes[8192];
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes, NULL, NULL);
    DWORD written;
    if (size > 1)
        WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes, (DWORD)size - 1, &written, NULL);
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), "\n", 1, &written, NULL);
}

static BOOL CALLBACK print_text(HWND window, LPARAM unused) {
    (void)unused;
    wchar_t text[2048];
    if (IsWindowVisible(window) && GetWindowTextW(window, text, 2048) > 0)
        write_utf8(text);
    return TRUE;
}

static BOOL CALLBACK print_window(HWND window, LPARAM unused) {
    if (IsWindowVisible(window)) {
        print_text(window, unused);
        EnumChildWindows(window, print_text, 0);
    }
    return TRUE;
}

int main(void) {
    return EnumWindows(print_window, 0) ? 0 : 1;
}
