// Test driver that runs inside Wine: starts a program (plexsetup.exe), answers
// its folder dialog and message boxes the way a user would, and reports what
// it saw on standard output, one line per event:
//
//   folder-dialog owner=<setup|other> caption=<..> title=<..> status=<..>
//   message owner=<setup|other> caption=<..> text=<..>
//   exit <code>              the program's exit code
//   uninstall absent         (with --query-uninstall) the uninstall key is missing
//   uninstall DisplayName=<..>
//   timeout                  the program did not end in time (it is terminated)
//
// With --manifest-settings it starts nothing and reports instead what Windows reads
// from the program's manifest (through an activation context made from it):
//
//   manifest <setting>=<value>    dpiAware, dpiAwareness (<none> when not set)
//
// Usage: plexsetup_driver <program> [--temp=<value> | --temp-unset]
//        [--answer=ok|cancel] [--reset-uninstall-key] [--query-uninstall]
//        [--timeout=<seconds>]
//        plexsetup_driver <program> --manifest-settings

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#ifndef ERROR_ELEVATION_REQUIRED
#define ERROR_ELEVATION_REQUIRED 740
#endif

namespace {

constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\vorlin";
constexpr char kFolderDialogCaption[] = "Browse for Folder";
// Control ids of the shell folder dialog's title label and status line, and
// of a message box's text. (A message box's icon belongs to the other
// process and cannot be read from here.)
constexpr int kBrowseTitleId = 0x3742;
constexpr int kBrowseStatusId = 0x3743;
constexpr int kMessageTextId = 0xFFFF;

struct Options {
    std::string program;
    bool set_temp = false;
    bool unset_temp = false;
    std::string temp;
    bool answer_ok = true;
    bool reset_uninstall_key = false;
    bool query_uninstall = false;
    bool manifest_settings = false;
    DWORD timeout_ms = 60000;
};

void say(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string text_of(HWND window) {
    if (window == nullptr) return "<none>";
    char buffer[2048] = "";
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer),
                             SMTO_ABORTIFHUNG, 2000, &length))
        return "<no answer>";
    return std::string(buffer, static_cast<std::size_t>(length));
}

std::string class_of(HWND window) {
    char name[256] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

struct Scan {
    std::vector<HWND> dialogs;
};

BOOL CALLBACK collect_dialog(HWND window, LPARAM data) {
    if (IsWindowVisible(window) && class_of(window) == "#32770")
        reinterpret_cast<Scan*>(data)->dialogs.push_back(window);
    return TRUE;
}

std::string narrow(const wchar_t* text) {
    char buffer[512] = "";
    WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, sizeof buffer, nullptr, nullptr);
    return buffer;
}

// The application settings of the program's manifest (resource 1 of type
// RT_MANIFEST), as Windows reads them when it starts the program. The query
// function is looked up, as older headers lack it.
void report_manifest_settings(const std::string& program) {
    using QuerySettings =
        BOOL(WINAPI*)(DWORD, HANDLE, const wchar_t*, const wchar_t*, wchar_t*, SIZE_T, SIZE_T*);
    const auto query = reinterpret_cast<QuerySettings>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "QueryActCtxSettingsW")));
    ACTCTXA request{};
    request.cbSize = sizeof request;
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = program.c_str();
    request.lpResourceName = MAKEINTRESOURCEA(1);
    HANDLE context = CreateActCtxA(&request);
    if (query == nullptr || context == INVALID_HANDLE_VALUE) {
        say("manifest unreadable " + std::to_string(GetLastError()));
        return;
    }
    const struct {
        const wchar_t* ns;
        const wchar_t* name;
    } settings[] = {
        {L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"},
        {L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"},
    };
    for (const auto& setting : settings) {
        wchar_t value[256] = L"";
        SIZE_T written = 0;
        const bool found = query(0, context, setting.ns, setting.name, value, 256, &written) != FALSE;
        say("manifest " + narrow(setting.name) + "=" + (found ? narrow(value) : std::string("<none>")));
    }
    ReleaseActCtx(context);
}

void press(HWND dialog, int id) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void answer_folder_dialog(HWND dialog, const std::string& owner, bool ok) {
    // The status line is written by the program's callback once the
    // preselection took effect; give it a moment, then let it settle.
    HWND status = GetDlgItem(dialog, kBrowseStatusId);
    for (int i = 0; i < 100 && text_of(status).empty(); ++i) Sleep(100);
    Sleep(300);
    say("folder-dialog owner=" + owner + " caption=" + text_of(dialog) +
        " title=" + text_of(GetDlgItem(dialog, kBrowseTitleId)) + " status=" + text_of(status));
    press(dialog, ok ? IDOK : IDCANCEL);
}

void answer_message_box(HWND box, const std::string& owner) {
    Sleep(100);
    say("message owner=" + owner + " caption=" + text_of(box) +
        " text=" + text_of(GetDlgItem(box, kMessageTextId)));
    press(box, GetDlgItem(box, IDOK) != nullptr ? IDOK : IDCANCEL);
}

bool parse(int argc, char** argv, Options& options) {
    if (argc < 2) return false;
    options.program = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--temp=", 0) == 0) {
            options.set_temp = true;
            options.temp = arg.substr(7);
        } else if (arg == "--temp-unset") {
            options.unset_temp = true;
        } else if (arg == "--answer=ok") {
            options.answer_ok = true;
        } else if (arg == "--answer=cancel") {
            options.answer_ok = false;
        } else if (arg == "--reset-uninstall-key") {
            options.reset_uninstall_key = true;
        } else if (arg == "--query-uninstall") {
            options.query_uninstall = true;
        } else if (arg == "--manifest-settings") {
            options.manifest_settings = true;
        } else if (arg.rfind("--timeout=", 0) == 0) {
            options.timeout_ms = static_cast<DWORD>(std::atoi(arg.c_str() + 10)) * 1000;
        } else {
            return false;
        }
    }
    return true;
}

void query_uninstall() {
    char value[1024] = "";
    DWORD size = sizeof value;
    const LSTATUS status =
        RegGetValueA(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayName", RRF_RT_REG_SZ, nullptr, value, &size);
    say(status == ERROR_SUCCESS ? std::string("uninstall DisplayName=") + value
                                : std::string("uninstall absent"));
}

bool start(const Options& options, HANDLE& process, DWORD& process_id) {
    std::string command_line = "\"" + options.program + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (CreateProcessA(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &info)) {
        CloseHandle(info.hThread);
        process = info.hProcess;
        process_id = info.dwProcessId;
        return true;
    }
    if (GetLastError() != ERROR_ELEVATION_REQUIRED) return false;
    // The program asks for administrator rights in its manifest.
    SHELLEXECUTEINFOA execute{};
    execute.cbSize = sizeof execute;
    execute.fMask = SEE_MASK_NOCLOSEPROCESS;
    execute.lpVerb = "runas";
    execute.lpFile = options.program.c_str();
    execute.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExA(&execute) || execute.hProcess == nullptr) return false;
    process = execute.hProcess;
    process_id = GetProcessId(execute.hProcess);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fputs(
            "usage: plexsetup_driver <program> [--temp=<value>|--temp-unset] [--answer=ok|cancel]"
            " [--reset-uninstall-key] [--query-uninstall] [--timeout=<seconds>]\n"
            "       plexsetup_driver <program> --manifest-settings\n",
            stderr);
        return 64;
    }
    if (options.manifest_settings) {
        report_manifest_settings(options.program);
        return 0;
    }
    if (options.reset_uninstall_key) RegDeleteTreeA(HKEY_LOCAL_MACHINE, kUninstallKey);
    if (options.set_temp) SetEnvironmentVariableA("TEMP", options.temp.c_str());
    if (options.unset_temp) SetEnvironmentVariableA("TEMP", nullptr);

    HANDLE process = nullptr;
    DWORD process_id = 0;
    if (!start(options, process, process_id)) {
        say("start-failed " + std::to_string(GetLastError()));
        return 1;
    }

    std::set<HWND> answered;
    const DWORD started = GetTickCount();
    int result = 0;
    for (;;) {
        if (WaitForSingleObject(process, 100) == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(process, &code);
            say("exit " + std::to_string(code));
            break;
        }
        if (GetTickCount() - started > options.timeout_ms) {
            say("timeout");
            TerminateProcess(process, 99);
            result = 2;
            break;
        }
        Scan scan;
        EnumWindows(collect_dialog, reinterpret_cast<LPARAM>(&scan));
        for (HWND dialog : scan.dialogs) {
            if (answered.count(dialog)) continue;
            answered.insert(dialog);
            DWORD owner_id = 0;
            GetWindowThreadProcessId(dialog, &owner_id);
            const std::string owner = owner_id == process_id ? "setup" : "other";
            if (text_of(dialog) == kFolderDialogCaption)
                answer_folder_dialog(dialog, owner, options.answer_ok);
            else
                answer_message_box(dialog, owner);
        }
    }
    CloseHandle(process);
    if (options.query_uninstall) query_uninstall();
    return result;
}
