#pragma once
// A console tool that Explorer starts (a double-click) gets a console of its own,
// which Windows closes the moment the tool ends: its messages could not be read.
// In that case alone the tool ends with one line that says what it did or what
// failed, and "Press any key to close", and waits for the key. Started from a
// console, a script or a pipe it prints exactly what it always printed.
//
// Whether the case is there, and the wait, are the system's (console_close_win32.cpp;
// on other systems console_close_posix.cpp, where the case never arises); the
// line is composed here, the same on every system.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cvx {

inline constexpr std::string_view kPressAnyKeyToClose = "Press any key to close";

// How a run ended, for its closing line.
struct RunOutcome {
    std::string done;                    // what a good run did; empty: its output says it
    std::optional<std::string> failure;  // what stopped a run that failed: the file and the reason
};

// "bankdump: 12 WAV files and sfx.INF written in C:\Games\Sound" for a good run,
// "bankdump failed: sfx.SDT: cannot open: File not found" for a failure; empty
// when a good run has nothing to add (the help, the version).
std::string closing_line(std::string_view tool, const RunOutcome& outcome);

// What the tools did, for the closing line: "12 WAV files and sfx.INF written in
// <folder>", "sfx.SDT and sfx.RAW built in <folder>: 12 samples, 345678 bytes of
// sample data".
std::string dump_done_text(std::size_t wav_files, std::string_view folder);
std::string build_done_text(std::uint64_t samples, std::uint64_t bytes, std::string_view folder);

// The working folder as the user knows it ("C:\Games\Sound"), or "the current
// folder" when the system cannot say.
std::string current_folder_text();

// True when the program is the only process of its console and its standard input
// and output are that console: nobody started it from a console, so the console
// was made for it and closes when it ends.
bool alone_in_a_console_of_its_own();

// Writes `line` (when there is one) and "Press any key to close" on the console,
// then waits until a key is pressed.
void wait_for_a_key_to_close(std::string_view line);

}  // namespace cvx
