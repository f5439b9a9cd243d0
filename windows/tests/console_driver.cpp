// console_driver.exe: looks at the console tools under Wine as Windows users meet
// them, for the native tests (console_tools_wine_test.cpp).
//
//   console_driver version <program>
//       prints the version resource of <program>: "FILEVERSION a.b.c.d" from its
//       fixed part, then one line "<name>=<value>" for each string of its
//       StringFileInfo block 040904B0 that Explorer's properties show.
//
//   console_driver console <how> <program> [arguments...]
//       runs <program> in the working folder with a console of its own, 300
//       columns wide, and prints that console's screen: "screen", its lines
//       (trailing blanks cut, trailing empty lines left out), "end". <how> is
//         own     the program is the only process of its console and its standard
//                 handles are that console, as when Explorer starts it: the screen
//                 is read once "Press any key to close" shows (or the program has
//                 ended), then "waiting" or "ended" says whether the program still
//                 runs, and a key is pressed;
//         shared  this driver stays in the console, as a Command Prompt does;
//         piped   the program's standard output goes to the file out.txt;
//       the screen is read once the program has ended. Last comes "exit <code>",
//       or "still running" when it did not end within 60 s (it is then ended).
//
// Explorer gives the program its console with CreateProcess(CREATE_NEW_CONSOLE).
// A driver that then attaches to that console to read it races the program's own
// look at who is in its console (seen under Wine: the program counts two
// processes when the driver attaches first). So the driver makes the console
// itself, starts the program suspended in it, leaves the console and only then
// lets the program run, keeping handles to the console's screen and input: the
// program meets exactly what Explorer gives it, every time.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string narrow(const wchar_t* text, int length = -1) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), n, nullptr, nullptr);
    if (length < 0 && !out.empty()) out.pop_back();  // the terminating NUL
    return out;
}

std::wstring widen(const char* text) {
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text, -1, out.data(), n);
    if (!out.empty()) out.pop_back();
    return out;
}

int print_version(const char* program) {
    const std::wstring path = widen(program);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0) {
        std::printf("no version resource (error %lu)\n", GetLastError());
        return 1;
    }
    std::vector<unsigned char> data(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data())) {
        std::printf("cannot read the version resource (error %lu)\n", GetLastError());
        return 1;
    }
    void* value = nullptr;
    UINT length = 0;
    if (VerQueryValueW(data.data(), L"\\", &value, &length) && length >= sizeof(VS_FIXEDFILEINFO)) {
        const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
        std::printf("FILEVERSION %u.%u.%u.%u\n", unsigned{HIWORD(fixed->dwFileVersionMS)},
                    unsigned{LOWORD(fixed->dwFileVersionMS)}, unsigned{HIWORD(fixed->dwFileVersionLS)},
                    unsigned{LOWORD(fixed->dwFileVersionLS)});
    }
    for (const wchar_t* name : {L"CompanyName", L"FileDescription", L"FileVersion", L"InternalName",
                                L"LegalCopyright", L"OriginalFilename", L"ProductName", L"ProductVersion"}) {
        const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        if (VerQueryValueW(data.data(), key.c_str(), &value, &length) && length > 0)
            std::printf("%s=%s\n", narrow(name).c_str(), narrow(static_cast<const wchar_t*>(value)).c_str());
    }
    return 0;
}

// The command line that starts argv[from...]: each argument quoted as the C
// runtime reads it back.
std::wstring command_line(int argc, char** argv, int from) {
    std::wstring line;
    for (int i = from; i < argc; ++i) {
        if (!line.empty()) line += L' ';
        const std::wstring argument = widen(argv[i]);
        line += L'"';
        std::size_t backslashes = 0;
        for (wchar_t c : argument) {
            if (c == L'\\') {
                ++backslashes;
                continue;
            }
            line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
            backslashes = 0;
            line += c;
        }
        line.append(2 * backslashes, L'\\');
        line += L'"';
    }
    return line;
}

// The screen's lines up to the cursor's, trailing blanks cut, trailing empty lines
// left out.
std::vector<std::string> screen_lines(HANDLE screen) {
    std::vector<std::string> lines;
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(screen, &info)) return lines;
    std::vector<wchar_t> row(static_cast<std::size_t>(info.dwSize.X));
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
        DWORD got = 0;
        if (!ReadConsoleOutputCharacterW(screen, row.data(), static_cast<DWORD>(row.size()), COORD{0, y},
                                         &got))
            break;
        while (got > 0 && row[got - 1] == L' ') --got;
        lines.push_back(narrow(row.data(), static_cast<int>(got)));
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

bool shows_the_prompt(HANDLE screen) {
    for (const std::string& line : screen_lines(screen))
        if (line.find("Press any key to close") != std::string::npos) return true;
    return false;
}

void press_a_key(HANDLE input) {
    INPUT_RECORD records[2] = {};
    for (int i = 0; i < 2; ++i) {
        KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
        records[i].EventType = KEY_EVENT;
        key.bKeyDown = i == 0;
        key.wRepeatCount = 1;
        key.wVirtualKeyCode = 'X';
        key.uChar.UnicodeChar = L'x';
    }
    DWORD written = 0;
    WriteConsoleInputW(input, records, 2, &written);
}

int run_in_console(const std::string& how, int argc, char** argv) {
    FreeConsole();
    if (!AllocConsole()) {
        std::printf("cannot make a console (error %lu)\n", GetLastError());
        return 1;
    }
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE screen =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                    OPEN_EXISTING, 0, nullptr);
    const HANDLE input =
        CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                    OPEN_EXISTING, 0, nullptr);
    SetConsoleScreenBufferSize(screen, COORD{300, 200});
    HANDLE output = screen;
    if (how == "piped") {
        output = CreateFileW(L"out.txt", GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = screen;
    PROCESS_INFORMATION process{};
    std::wstring line = command_line(argc, argv, 3);
    // Wine now and then refuses the start with ERROR_INTERNAL_ERROR while the
    // console it has just made settles: try again a few times before giving up.
    bool started = false;
    for (int attempt = 0; attempt < 5 && !started; ++attempt) {
        started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                                 nullptr, &startup, &process) != 0;
        if (!started && GetLastError() != ERROR_INTERNAL_ERROR) break;
        if (!started) Sleep(200);
    }
    if (!started) {
        std::printf("cannot start the program (error %lu)\n", GetLastError());
        return 1;
    }
    if (how != "shared") FreeConsole();
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);

    const bool own = how == "own";
    bool ended = false;
    for (int i = 0; i < 6000 && !ended; ++i) {
        ended = WaitForSingleObject(process.hProcess, 10) == WAIT_OBJECT_0;
        if (own && shows_the_prompt(screen)) break;
    }
    std::printf("screen\n");
    for (const std::string& text : screen_lines(screen)) std::printf("%s\n", text.c_str());
    std::printf("end\n");
    if (own) {
        ended = WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0;
        std::printf(ended ? "ended\n" : "waiting\n");
        press_a_key(input);
        ended = WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0;
    }
    if (!ended) {
        std::printf("still running\n");
        TerminateProcess(process.hProcess, 99);
        WaitForSingleObject(process.hProcess, 10000);
        return 0;
    }
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    std::printf("exit %lu\n", code);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "version" && argc == 3) return print_version(argv[2]);
    if (command == "console" && argc >= 4) {
        const std::string how = argv[2];
        if (how == "own" || how == "shared" || how == "piped") return run_in_console(how, argc, argv);
    }
    std::fprintf(stderr,
                 "usage: console_driver version <program>\n"
                 "       console_driver console own|shared|piped <program> [arguments...]\n");
    return 2;
}
