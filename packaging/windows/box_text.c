/* Prints the text of every message box on the screen, one a line, in UTF-8: what Windows shows
 * a user in a box, read from the Windows side for packaging/windows/check.sh. */
#include <windows.h>

/* A message box is a dialog whose text is its static control of this id. */
enum { message_box_text_id = 0xffff };

static void write_utf8(const wchar_t* text) {
    char bytes[4096];
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes, NULL, NULL);
    DWORD written;
    if (size > 1)
        WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes, (DWORD)size - 1, &written, NULL);
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), "\n", 1, &written, NULL);
}

static BOOL CALLBACK print_box(HWND window, LPARAM unused) {
    (void)unused;
    wchar_t text[2048];
    HWND message = GetDlgItem(window, message_box_text_id);
    if (IsWindowVisible(window) && message && GetWindowTextW(message, text, 2048) > 0)
        write_utf8(text);
    return TRUE;
}

int main(void) {
    return EnumWindows(print_box, 0) ? 0 : 1;
}
