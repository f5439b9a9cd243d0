// The console tools on Windows: a console made for the program alone (Explorer's
// double-click) and the key that closes it.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "console_close.h"

namespace cvx {

namespace {

// The tools' texts are ANSI (file names as the listing holds them); the console
// is given them as UTF-16, so that they show whatever its own code page is.
std::wstring from_ansi(std::string_view text) {
    if (text.empty()) return {};
    const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

// Shift, Ctrl, Alt and the Windows keys alone do not close the console (Alt+Tab
// to another window must not).
bool closes(const KEY_EVENT_RECORD& key) {
    if (!key.bKeyDown) return false;
    switch (key.wVirtualKeyCode) {
        case VK_SHIFT:
        case VK_CONTROL:
        case VK_MENU:
        case VK_LWIN:
        case VK_RWIN:
        case VK_CAPITAL:
        case VK_NUMLOCK:
        case VK_SCROLL:
            return false;
        default:
            return true;
    }
}

}  // namespace

bool alone_in_a_console_of_its_own() {
    DWORD processes[2];
    if (GetConsoleProcessList(processes, 2) != 1) return false;
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0 &&
           GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

void wait_for_a_key_to_close(std::string_view line) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    // Keys pressed while the tool worked do not count: emptied before the prompt
    // shows, so that a key pressed once it shows is never lost.
    FlushConsoleInputBuffer(input);
    std::string text;
    if (!line.empty()) {
        text = line;
        text += "\r\n";
    }
    text += kPressAnyKeyToClose;
    const std::wstring wide = from_ansi(text);
    DWORD written = 0;
    WriteConsoleW(output, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    for (;;) {
        INPUT_RECORD record;
        DWORD got = 0;
        if (!ReadConsoleInputW(input, &record, 1, &got) || got == 0) return;
        if (record.EventType == KEY_EVENT && closes(record.Event.KeyEvent)) break;
    }
    WriteConsoleW(output, L"\r\n", 2, &written, nullptr);
}

}  // namespace cvx
