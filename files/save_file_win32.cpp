// The steps of SaveFile on Windows: ReplaceFileW through a backup file for a
// target that exists, MoveFileExW for a new one.

#include <string>

#include "save_detail.h"
#include "save_file.h"
#include "win32_detail.h"

namespace cvx::files::detail {

namespace {

bool not_found(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

BOOL move_replacing(const std::wstring& from, const std::wstring& to) {
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

}  // namespace

Error not_open_error() { return ERROR_INVALID_HANDLE; }

Error resolve_target(const std::string& target, std::string& resolved) {
    std::wstring wide;
    if (Error e = wide_path(target, wide)) return e;
    resolved = target;
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return 0;
    // A symbolic link: the file it leads to. One that leads nowhere is replaced
    // itself, as Windows cannot name its target before it exists.
    HANDLE h = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 0;
    std::wstring final_path(MAX_PATH, L'\0');
    DWORD n = GetFinalPathNameByHandleW(h, final_path.data(), static_cast<DWORD>(final_path.size()), 0);
    if (n >= final_path.size()) {
        final_path.resize(n + 1);
        n = GetFinalPathNameByHandleW(h, final_path.data(), static_cast<DWORD>(final_path.size()), 0);
    }
    CloseHandle(h);
    if (n > 0 && n < final_path.size()) {
        final_path.resize(n);
        resolved = narrow(final_path);
    }
    return 0;
}

Error check_replaceable(const std::string& path) {
    std::wstring wide;
    if (Error e = wide_path(path, wide)) return e;
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return not_found(error) ? 0 : static_cast<Error>(error);
    }
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return ERROR_ACCESS_DENIED;
    // Opening it for writing, without changing it, tells whether it may be written.
    HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return last_error();
    CloseHandle(h);
    return 0;
}

bool has_read_only_attribute(const std::string& path) {
    std::wstring wide;
    if (wide_path(path, wide) != 0) return false;
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           (attributes & FILE_ATTRIBUTE_READONLY);
}

// Opening the folder with the right to add files asks the same question as
// creating one, without creating it. (A folder's read-only attribute is not
// asked: Windows does not honour it for the files in the folder.)
Error check_folder_writable(const std::string& folder) {
    std::wstring wide;
    if (Error e = wide_path(folder.empty() ? std::string(".") : folder, wide)) return e;
    HANDLE h =
        CreateFileW(wide.c_str(), FILE_ADD_FILE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return last_error();
    CloseHandle(h);
    return 0;
}

Error create_temporary(const std::string& target, std::string_view kind, std::string& temporary, File& file,
                       int& interrupt_slot) {
    interrupt_slot = -1;  // no signal handler removes files on Windows
    const std::string folder = folder_of(target);
    for (int attempt = 0;; ++attempt) {
        const std::string candidate = folder + temporary_name(kind);
        std::wstring wide;
        if (Error e = wide_path(candidate, wide)) return e;
        // No delete sharing: while it is open, no sweep can remove it.
        HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if ((error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) && attempt < 100) continue;
            return static_cast<Error>(error);
        }
        temporary = candidate;
        file = File::adopt(reinterpret_cast<std::intptr_t>(h));
        return 0;
    }
}

// ReplaceFileW and MoveFileExW move a file only when no handle to it is open.
Error prepare_to_place(File& file) { return file.close(); }

Error put_in_place(const std::string& temporary, const std::string& target, std::string_view kind, bool,
                   Placement& placed) {
    placed = Placement{};
    std::wstring wide_temporary, wide_target;
    if (Error e = wide_path(temporary, wide_temporary)) return e;
    if (Error e = wide_path(target, wide_target)) return e;
    if (GetFileAttributesW(wide_target.c_str()) == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (!not_found(error)) return static_cast<Error>(error);
        if (!move_replacing(wide_temporary, wide_target)) return last_error();
        return 0;  // nothing was there before
    }
    // The replaced file moves to the backup name, which keeps it until the caller
    // drops it or takes it back.
    const std::string backup = folder_of(target) + temporary_name(kind);
    std::wstring wide_backup;
    if (Error e = wide_path(backup, wide_backup)) return e;
    if (!ReplaceFileW(wide_target.c_str(), wide_temporary.c_str(), wide_backup.c_str(),
                      REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
        const DWORD error = GetLastError();
        // The replaced file may already lie under the backup name with nothing at
        // the target: bring it back before giving up.
        if (GetFileAttributesW(wide_target.c_str()) == INVALID_FILE_ATTRIBUTES)
            move_replacing(wide_backup, wide_target);
        else
            DeleteFileW(wide_backup.c_str());
        return static_cast<Error>(error);
    }
    placed = {true, backup};
    return 0;
}

void take_back(const std::string& temporary, const std::string& target, const Placement& placed) noexcept {
    std::wstring wide_target, wide_previous;
    if (wide_path(target, wide_target) != 0) return;
    if (!placed.previous.empty() && wide_path(placed.previous, wide_previous) == 0) {
        move_replacing(wide_previous, wide_target);
    } else if (!placed.target_existed) {
        DeleteFileW(wide_target.c_str());
    }
    remove_quietly(temporary);
}

void drop_previous(const Placement& placed) noexcept { remove_quietly(placed.previous); }

void finish_placing(File& file) noexcept { file = File(); }

int sweep_folder(const std::string& folder, std::string_view kind) noexcept {
    std::wstring pattern;
    if (wide_path(folder + ".cvx-" + std::string(kind) + "-*", pattern) != 0) return 0;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int removed = 0;
    do {
        const std::string name = narrow(found.cFileName);
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !is_temporary_name(name, kind)) continue;
        // A file that a running program holds open cannot be deleted.
        std::wstring wide;
        if (wide_path(folder + name, wide) == 0 && DeleteFileW(wide.c_str())) ++removed;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return removed;
}

}  // namespace cvx::files::detail
