/*
 * Carries out the setup's steps through the ANSI Windows API and reports outcomes as booleans,
 * optionals or plain strings. The calls that fetch text repeat with a larger buffer until the
 * result fits. Folder browsing runs through browse_callback, which the dialog calls while it is
 * open. A started program comes back as a ProcessHandle, which the caller may wait on and must
 * close last.
 */
#include "win32_platform.h"

#include <objbase.h>
#include <shlobj.h>

#include <vector>

#include "setup_sequence.h"

namespace plexsetup {

namespace {

// Answers the folder dialog's notifications: preselects the folder passed as
// `data` and keeps the status line on the folder the installation will create.
int CALLBACK browse_callback(HWND window, UINT message, LPARAM parameter, LPARAM data) {
    switch (message) {
        case BFFM_INITIALIZED:
            // TRUE marks the data as a path string; with FALSE the dialog would read it as an item
            // list.
            if (data != 0) SendMessageA(window, BFFM_SETSELECTIONA, TRUE, data);
            break;
        case BFFM_SELCHANGED: {
            char selected[MAX_PATH] = "";
            // A selected item without a file-system path reaches status_text as an empty string.
            if (!SHGetPathFromIDListA(reinterpret_cast<PCIDLIST_ABSOLUTE>(parameter), selected))
                selected[0] = '\0';
            const std::string status = status_text(selected);
            SendMessageA(window, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(status.c_str()));
            break;
        }
        default:
            break;
    }
    return 0;
}

// Undoes the cast to an integer that start_process makes when it fills the ProcessHandle.
HANDLE to_handle(ProcessHandle process) { return reinterpret_cast<HANDLE>(process.value); }

}  // namespace

std::optional<std::string> Win32Platform::environment_variable(const std::string& name) {
    // Asks for the size first, so a value of any length fits.
    std::vector<char> value(MAX_PATH);
    for (;;) {
        // An empty variable also gives length 0. Clearing the error first keeps an old
        // ERROR_ENVVAR_NOT_FOUND from making such a variable look unset.
        SetLastError(ERROR_SUCCESS);
        const DWORD length =
            GetEnvironmentVariableA(name.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (length == 0) {
            if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
            return std::string();
        }
        // On success the length leaves out the terminator; when the buffer is too small it is the
        // size needed, terminator included. A value of 300 characters first returns 301, the
        // buffer grows to 301, and the second call returns 300, which is below 301. The loop also
        // covers a value that grows between two calls.
        if (length < value.size()) return std::string(value.data(), length);
        value.resize(length);
    }
}

bool Win32Platform::extract_resource(int id, int type, const std::string& path) {
    HRSRC resource = FindResourceA(module_, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(type));
    if (resource == nullptr) return false;
    HGLOBAL loaded = LoadResource(module_, resource);
    if (loaded == nullptr) return false;
    // The pointer leads into the loaded module's own data, so there is nothing to free afterwards.
    const void* bytes = LockResource(loaded);
    const DWORD size = SizeofResource(module_, resource);
    if (bytes == nullptr) return false;

    // CREATE_ALWAYS empties a file already at this path, so no old bytes remain behind a shorter
    // resource.
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, bytes, size, &written, nullptr);
    CloseHandle(file);
    // A write that stops short counts as a failure too.
    return ok && written == size;
}

// The shell functions behind browse_for_folder and start_process may use COM, which is set up per
// thread, so call this before them and on the same thread.
void Win32Platform::initialise_com() { CoInitialize(nullptr); }

void Win32Platform::write_profile_string(const std::string& file, const std::string& section,
                                         const std::string& key, const std::string& value) {
    WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str());
}

bool Win32Platform::browse_for_folder(const std::string& title, std::string& folder) {
    // The dialog reads the preselection through the callback's data while it
    // runs; SHGetPathFromIDListA needs a MAX_PATH buffer by its contract.
    std::vector<char> preselected(folder.begin(), folder.end());
    preselected.push_back('\0');

    BROWSEINFOA info{};
    info.hwndOwner = nullptr;
    info.pidlRoot = nullptr;
    info.lpszTitle = title.c_str();
    // BIF_STATUSTEXT gives the dialog the status line that browse_callback writes to.
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
    info.lpfn = browse_callback;
    info.lParam = reinterpret_cast<LPARAM>(preselected.data());

    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderA(&info);
    // On cancel `folder` keeps the value the caller passed in.
    if (chosen == nullptr) return false;

    char path[MAX_PATH] = "";
    const BOOL has_path = SHGetPathFromIDListA(chosen, path);
    IMalloc* allocator = nullptr;
    // The item list belongs to the caller and comes from the shell's allocator. It is freed before
    // the path is checked, so both exits below have released it.
    if (SUCCEEDED(SHGetMalloc(&allocator)) && allocator != nullptr) {
        allocator->Free(chosen);
        allocator->Release();
    }
    // BIF_RETURNONLYFSDIRS lets only file-system folders be confirmed; an item
    // without a path is treated like a cancel rather than installing to "".
    if (!has_path || path[0] == '\0') return false;
    folder = path;
    return true;
}

std::string Win32Platform::full_path_name(const std::string& path) {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetFullPathNameA(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
        // On failure the path comes back as it was given, so the caller always has one to work
        // with.
        if (length == 0) return path;
        if (length < buffer.size()) return std::string(buffer.data(), length);
        buffer.resize(length);
    }
}

std::optional<std::string> Win32Platform::short_path_name(const std::string& path) {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetShortPathNameA(path.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        // The system call fails for a path that does not exist, among other reasons; the caller
        // gets nullopt.
        if (length == 0) return std::nullopt;
        if (length < buffer.size()) return std::string(buffer.data(), length);
        buffer.resize(length);
    }
}

std::string Win32Platform::system_folder() {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const UINT length = GetSystemDirectoryA(buffer.data(), static_cast<UINT>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) return std::string(buffer.data(), length);
        buffer.resize(length);
    }
}

std::optional<ProcessHandle> Win32Platform::start_process(const std::string& program,
                                                          const std::string& parameters,
                                                          const std::string& working_folder) {
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    // Without this flag hProcess would not be filled in, and there would be nothing to wait on. In
    // return the caller has to pass the handle to close_process.
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.hwnd = nullptr;
    info.lpVerb = nullptr;
    info.lpFile = program.c_str();
    info.lpParameters = parameters.c_str();
    info.lpDirectory = working_folder.c_str();
    info.nShow = SW_SHOWMINIMIZED;
    if (!ShellExecuteExA(&info)) return std::nullopt;
    // The launch can succeed without a new process, for instance when a running program takes the
    // request. The value is then 0, which wait_for_process and close_process skip.
    return ProcessHandle{reinterpret_cast<std::uintptr_t>(info.hProcess)};
}

void Win32Platform::wait_for_process(ProcessHandle process) {
    if (process.value != 0) WaitForSingleObject(to_handle(process), INFINITE);
}

void Win32Platform::close_process(ProcessHandle process) {
    if (process.value != 0) CloseHandle(to_handle(process));
}

void Win32Platform::message_box(MessageIcon icon, const std::string& caption, const std::string& text) {
    const UINT icon_flag = icon == MessageIcon::Error ? MB_ICONERROR : MB_ICONINFORMATION;
    MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_OK | icon_flag);
}

void Win32Platform::delete_file(const std::string& path) { DeleteFileA(path.c_str()); }

}  // namespace plexsetup
