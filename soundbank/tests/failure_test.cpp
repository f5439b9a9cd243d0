// The failure report: its exact bytes, the error table, the module name and the
// call-site codes.

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <new>
#include <set>
#include <source_location>
#include <string>
#include <vector>

#include "soundbank/failure.h"
#include "soundbank/file_io.h"

namespace cvx {
namespace {

// Pins down what a failed run prints and returns, from the parts to the whole. format_report()
// turns a kind, an error number, a module name and a code into the report, and the error texts,
// module names and call-site codes are also tested alone. naming_file() gives a failure its note
// on the way out; run_tool() then catches the failure, prints the report on standard output and
// the note on standard error, and returns 1.
TEST(FailureReport, ExactBytes) {
    // The first line ends in a lone line feed, the second in carriage return and line feed. The
    // difference is part of the format and must not be evened out.
    EXPECT_EQ(format_report(FailureKind::InOut, 2, "bankdump", 0x0040A1B2u),
              "Exception EInOutError in module bankdump at 0040A1B2.\nFile not found.\r\n");
    EXPECT_EQ(format_report(FailureKind::InOut, 100, "bankbuild.exe", 0xDEADBEEFu),
              "Exception EInOutError in module bankbuild.exe at DEADBEEF.\n"
              "Read beyond end of file.\r\n");
    EXPECT_EQ(format_report(FailureKind::InOut, 32, "bankbuild", 0x1u),
              "Exception EInOutError in module bankbuild at 00000001.\nI/O error 32.\r\n");
    // The kind alone picks the text here: the number passed is 0 and does not appear.
    EXPECT_EQ(format_report(FailureKind::OutOfMemory, 0, "bankdump", 0x00412345u),
              "Exception EOutOfMemory in module bankdump at 00412345.\nOut of memory.\r\n");
}

TEST(FailureReport, ErrorTable) {
    const std::vector<std::pair<int, std::string>> table = {{2, "File not found"},
                                                            {3, "Invalid filename"},
                                                            {4, "Too many open files"},
                                                            {5, "File access denied"},
                                                            {100, "Read beyond end of file"},
                                                            {101, "Disk full"},
                                                            {1, "I/O error 1"},
                                                            {32, "I/O error 32"},
                                                            {1117, "I/O error 1117"}};
    for (const auto& [number, text] : table) EXPECT_EQ(error_text(number), text) << number;
}

TEST(FailureReport, ModuleNameDropsTheFolder) {
    EXPECT_EQ(module_name_from_path("/usr/local/bin/bankdump"), "bankdump");
    EXPECT_EQ(module_name_from_path("C:\\Games\\Tools\\bankbuild.exe"), "bankbuild.exe");
    EXPECT_EQ(module_name_from_path("./bankdump"), "bankdump");
    EXPECT_EQ(module_name_from_path("bankdump"), "bankdump");
}

// The default argument is evaluated where here() is called, so the caller's place is passed on.
// Calling current() in the body would give one and the same place for all calls.
std::uint32_t here(const std::source_location& where = std::source_location::current()) {
    return site_code(where);
}

TEST(FailureReport, SiteCodesTellCallSitesApart) {
    // These three calls share function and column and differ by line alone, so the code has to
    // depend on the line number.
    const std::uint32_t a = here();
    const std::uint32_t b = here();
    const std::uint32_t c = here();
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_NE(a, c);
    const std::uint32_t again = [] { return here(); }();
    EXPECT_NE(again, a);
    // The mask keeps the top ten bits, which must read 0x00400000; the lower 22 are free to vary
    // with the call site.
    EXPECT_EQ((a & 0xFFC00000u), 0x00400000u);  // looks like an address in the image
}

#ifndef _WIN32
TEST(FailureReport, OperatingSystemErrorsMapOntoTheTable) {
    // Several system errors share one table number: a used-up quota and a file grown too large
    // both count as 101, disk full. EIO becomes 1117, and an error without an entry, such as
    // EBUSY, keeps its own number.
    const std::vector<std::pair<int, int>> table = {
        {ENOENT, 2},   {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {EINVAL, 3},    {ELOOP, 3},    {EMFILE, 4},
        {ENFILE, 4},   {EACCES, 5},  {EPERM, 5},        {EROFS, 5},     {EISDIR, 5},   {ENOSPC, 101},
        {EDQUOT, 101}, {EFBIG, 101}, {EIO, 1117},       {EBUSY, EBUSY}, {EXDEV, EXDEV}};
    for (const auto& [os_error, number] : table)
        EXPECT_EQ(table_error_number(os_error), number) << "errno " << os_error;
}
#endif

TEST(RunTool, PrintsTheReportAndReturnsOne) {
    testing::internal::CaptureStdout();
    const int code = run_tool("/some/where/bankdump", [] { fail_io(5, std::source_location::current()); });
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(out.starts_with("Exception EInOutError in module bankdump at 004")) << out;
    EXPECT_TRUE(out.ends_with(".\nFile access denied.\r\n")) << out;
    // The code's digits depend on the call site, so the text is checked from both ends and by
    // length: the start covers three digits, and the eight zeros of the pattern prove that exactly
    // five more follow.
    EXPECT_EQ(out.size(), std::string("Exception EInOutError in module bankdump at 00000000.\n"
                                      "File access denied.\r\n")
                              .size());
}

TEST(RunTool, NoteGoesToStandardErrorAndTheReportStaysAsItIs) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = run_tool("bankbuild", [] {
        fail_io(2, std::source_location::current(), "engine.wav: cannot open: File not found");
    });
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find(".\nFile not found.\r\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("engine.wav"), std::string::npos) << out;
    EXPECT_EQ(err, "engine.wav: cannot open: File not found\n");
}

// run_tool_for_code() hands on what the step returns, so exit code 1 can come without a report.
TEST(RunTool, ExitCodeOfItsOwn) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(run_tool_for_code("bankbuild", [] { return 1; }), 1);
    EXPECT_EQ(run_tool_for_code("bankbuild", [] { return 0; }), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(NamingFile, TheInnermostNoteStays) {
    struct Case {
        const char* what;
        std::function<void()> step;
        FailureKind kind;
        std::string note;
    };
    // A note made by naming_file() is the name, the action and the reason, joined by colons. It is
    // added where the failure has none, so of two nested calls the inner one wins. std::bad_alloc
    // comes out as a ToolFailure too, with a note of the same shape.
    const std::vector<Case> cases = {
        {"a failure without a note", [] { fail_io(5, std::source_location::current()); }, FailureKind::InOut,
         "sfx.SDT: cannot write: File access denied"},
        {"a failure with its own note",
         [] { fail_io(100, std::source_location::current(), "sfx.SDT: the file ends inside a record"); },
         FailureKind::InOut, "sfx.SDT: the file ends inside a record"},
        {"a nested step",
         [] {
             naming_file("inner.wav", "cannot read", [] { fail_io(1117, std::source_location::current()); });
         },
         FailureKind::InOut, "inner.wav: cannot read: I/O error 1117"},
        {"no memory", [] { throw std::bad_alloc(); }, FailureKind::OutOfMemory,
         "sfx.SDT: cannot write: Out of memory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            naming_file("sfx.SDT", "cannot write", c.step);
            ADD_FAILURE() << "no failure";
        } catch (const ToolFailure& failure) {
            EXPECT_EQ(failure.kind(), c.kind);
            EXPECT_EQ(failure.note(), c.note);
        }
    }
    // A file name with control characters or of great length is quoted for the message.
    try {
        // The length 5 is given because the literal contains a zero byte. The limit counts the
        // name's own bytes, not the escaped ones: 5 + 295 make 300 of 405, and an ellipsis
        // follows, though the escapes have stretched the first 5 to 9 characters.
        naming_file(std::string("a\nb\0c", 5) + std::string(400, 'x'), "cannot open",
                    [] { fail_io(2, std::source_location::current()); });
    } catch (const ToolFailure& failure) {
        EXPECT_EQ(failure.note(),
                  "a\\nb\\x00c" + std::string(295, 'x') + "\xE2\x80\xA6: cannot open: File not found");
    }
    // What a step returns passes through.
    EXPECT_EQ(naming_file("x", "y", [] { return 42; }), 42);
}

TEST(RunTool, CompletedRunPrintsNothing) {
    testing::internal::CaptureStdout();
    // The flag proves that the step was called: a run_tool() that skipped it could also return 0
    // and print nothing.
    bool ran = false;
    EXPECT_EQ(run_tool("bankbuild", [&] { ran = true; }), 0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(RunTool, AllocationFailureReportsOutOfMemory) {
    testing::internal::CaptureStdout();
    const int code = run_tool("bankbuild", [] { throw std::bad_alloc(); });
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 1);
    // The code after "at " is left open: std::bad_alloc carries no call site of its own.
    EXPECT_TRUE(out.starts_with("Exception EOutOfMemory in module bankbuild at ")) << out;
    EXPECT_TRUE(out.ends_with(".\nOut of memory.\r\n")) << out;
}

}  // namespace
}  // namespace cvx
