// save_file_probe.exe: runs SaveFile's Windows code under Wine for the native
// tests (save_file_wine_test.cpp), and holds files open the way another program
// would. Prints one line "result <error number>" (or "removed <count>").
//
//   save_file_probe save <target> <text>                  open, write, commit
//   save_file_probe drop <target> <text>                  open, write, drop
//   save_file_probe pair <first> <text> <second> <text>   commit_together
//   save_file_probe sweep <target> <kind>                 remove_stale_temporaries
//   save_file_probe read-only <path>                      sets the read-only attribute
//   save_file_probe hold <path> <ready> <release>         holds <path> open without
//       delete sharing (as an editor or player might), creates <ready>, waits
//       until <release> exists (60 s at most)
//   save_file_probe hold-temporary <target> <ready> <release>   the same with the
//       temporary file of an open SaveFile of kind "bank" (a run still going)

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "files/save_file.h"

namespace {

using cvx::files::Error;
using cvx::files::SaveFile;

int print_result(Error e) {
    std::printf("result %d\n", e);
    return 0;
}

void create_marker(const char* path) {
    HANDLE h = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
}

void wait_for(const char* path) {
    for (int i = 0; i < 6000 && GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(10);
}

Error open_and_write(SaveFile& file, const char* target, const char* text) {
    if (Error e = file.open(target)) return e;
    return file.write(text, std::strlen(text));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "save" && argc == 4) {
        SaveFile file;
        if (Error e = open_and_write(file, argv[2], argv[3])) return print_result(e);
        return print_result(file.commit());
    }
    if (command == "drop" && argc == 4) {
        SaveFile file;
        return print_result(open_and_write(file, argv[2], argv[3]));
    }
    if (command == "pair" && argc == 6) {
        SaveFile first("bank"), second("bank");
        if (Error e = open_and_write(first, argv[2], argv[3])) return print_result(e);
        if (Error e = open_and_write(second, argv[4], argv[5])) return print_result(e);
        return print_result(commit_together(first, second));
    }
    if (command == "sweep" && argc == 4) {
        std::printf("removed %d\n", cvx::files::remove_stale_temporaries({argv[2]}, argv[3]));
        return 0;
    }
    if (command == "read-only" && argc == 3) {
        return print_result(SetFileAttributesA(argv[2], FILE_ATTRIBUTE_READONLY) ? 0 : GetLastError());
    }
    if (command == "hold" && argc == 5) {
        HANDLE h = CreateFileA(argv[2], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) return print_result(GetLastError());
        create_marker(argv[3]);
        wait_for(argv[4]);
        CloseHandle(h);
        return print_result(0);
    }
    if (command == "hold-temporary" && argc == 5) {
        SaveFile file("bank");
        if (Error e = open_and_write(file, argv[2], "being written")) return print_result(e);
        create_marker(argv[3]);
        wait_for(argv[4]);
        return print_result(0);
    }
    std::fprintf(stderr, "save_file_probe: unknown command or arguments\n");
    return 2;
}
