// corvatex-cli.exe under Wine against the Linux corvatex-cli built from the same
// sources: each command of a table run by both on copies of the starter
// catalogue must give the same exit code, the same output (line ends aside) and
// the same files, byte for byte (also for list files in Windows-1252 and in
// UTF-8, whose names are matched, opened and appended to by their letters); and
// catalogues, skins and outputs in folders whose names hold spaces and letters
// outside any ANSI code page work.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "test_support/temp_dir.h"
#include "wine_runner.h"

namespace cvx::test {
namespace {

namespace fs = std::filesystem;

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void write_bytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every file under `root` by its path relative to `root`, with its bytes.
std::map<std::string, std::string> files_under(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).generic_string()] = read_bytes(entry.path());
    return files;
}

std::string without_carriage_returns(std::string text) {
    std::erase(text, '\r');
    return text;
}

struct Outcome {
    int exit_code = -1;
    std::string out;
};

Outcome run_linux(const std::vector<std::string>& args, const fs::path& folder) {
    std::vector<std::string> command = {CVX_CLI_PROGRAM};
    command.insert(command.end(), args.begin(), args.end());
    ChildOptions options;
    options.working_folder = folder;
    options.quiet = true;
    options.unset_environment = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    const RunResult result = ChildProcess::run_program(command, options).wait();
    return {result.exit_code, result.out};
}

Outcome run_windows(const std::vector<std::string>& args, const fs::path& folder) {
    std::vector<std::string> command = {cvx::test::wine::windows_program("corvatex-cli.exe")};
    command.insert(command.end(), args.begin(), args.end());
    const cvx::test::wine::Result result =
        cvx::test::wine::run(command, folder, 120, {{"LC_ALL", "C.UTF-8"}});
    return {result.exit_code, without_carriage_returns(result.out)};
}

// A copy of the starter catalogue with the inputs the commands read.
fs::path prepare(const fs::path& folder) {
    const fs::path catalogue = folder / "catalogue";
    fs::create_directories(folder);
    fs::copy(CVX_SAMPLE_CATALOGUE, catalogue, fs::copy_options::recursive);
    fs::create_directories(catalogue / "out");
    write_bytes(catalogue / "recipe.csv",
                "output,face,face_accessory,jacket,jacket_accessory,pants,pocket,shoes,hands\r\n"
                "one.bmp,blonde,glasses,red,badge,jeans,khaki,white,black gloves\r\n"
                "two.bmp,redhead,<nothing>,denim,stripes,grey,red,brown,pale\r\n"
                "\"three, with a comma.bmp\",grey hair,beard,white,chain,khaki,blue,red,tanned\r\n");
    // A skin to import parts from and to compose over: one made by the Linux program.
    const Outcome made =
        run_linux({"compose", "--face", "tanned", "--face-accessory", "sunglasses", "--jacket", "brown",
                   "--jacket-accessory", "belt", "--pants", "khaki", "-o", (folder / "source.bmp").string()},
                  catalogue);
    EXPECT_EQ(made.exit_code, 0) << made.out;
    return catalogue;
}

// Face list files in each kind of text, each naming "Müller" (the picture
// "Face/Müller.gif", a copy of "pale") or "Жан", which no Western code page holds.
const std::string kMueller = "M\xC3\xBCller";
const std::string kZhan = "\xD0\x96\xD0\xB0\xD0\xBD";

void face_list(const fs::path& catalogue, const std::string& lines, const std::string& picture) {
    write_bytes(catalogue / "Face/content.txt", read_bytes(catalogue / "Face/content.txt") + lines);
    fs::copy_file(catalogue / "Face/pale.gif", catalogue / "Face" / (picture + ".gif"));
}
void windows_1252_list(const fs::path& catalogue) { face_list(catalogue, "M\xFCller\r\n", kMueller); }
void utf8_list(const fs::path& catalogue) { face_list(catalogue, kMueller + "\r\n", kMueller); }
void utf8_list_with_a_mark(const fs::path& catalogue) {
    face_list(catalogue, kZhan + "\r\n", kZhan);
    write_bytes(catalogue / "Face/content.txt", "\xEF\xBB\xBF" + read_bytes(catalogue / "Face/content.txt"));
}

struct Command {
    const char* what;
    std::vector<std::string> args;
    void (*setup)(const fs::path& catalogue) = nullptr;  // changes the catalogue first
    int exit_code = -1;                                  // the exit code both must give; -1: any
};

const Command kCommands[] = {
    {"compose",
     {"compose", "--face", "blonde", "--face-accessory", "glasses", "--jacket", "red", "--pants", "jeans",
      "--pocket", "blue", "--shoes", "white", "--hands", "black gloves", "-o", "out/skin.bmp"}},
    {"compose over a base skin",
     {"compose", "--base", "../source.bmp", "--jacket", "denim", "-o", "out/based.bmp"}},
    {"batch", {"batch", "recipe.csv", "--out-dir", "out"}},
    {"random", {"random", "--count", "6", "--seed", "1234", "--out-dir", "out"}},
    {"stats", {"stats"}},
    {"stats as JSON", {"stats", "--json"}},
    {"check", {"check"}},
    {"check as JSON", {"check", "--json"}},
    {"import",
     {"import", "../source.bmp", "--face", "sun tan", "--jacket", "brown belt", "--pants", "khaki two"}},
    {"a usage error", {"compose", "--face"}},
    {"a missing part", {"compose", "--face", "no such face", "-o", "out/none.bmp"}},
    {"compose from a Windows-1252 list",
     {"compose", "--face", kMueller, "-o", "out/skin.bmp"},
     windows_1252_list,
     0},
    {"compose from a UTF-8 list", {"compose", "--face", kMueller, "-o", "out/skin.bmp"}, utf8_list, 0},
    {"compose a name outside the code page from a UTF-8 list with a byte-order mark",
     {"compose", "--face", kZhan, "-o", "out/skin.bmp"},
     utf8_list_with_a_mark,
     0},
    {"check a Windows-1252 list", {"check"}, windows_1252_list, 0},
    {"check a UTF-8 list", {"check"}, utf8_list, 0},
    {"import into a Windows-1252 list",
     {"import", "../source.bmp", "--face", "Zo\xC3\xAB"},
     windows_1252_list,
     0},
    {"import a name a Windows-1252 list cannot hold",
     {"import", "../source.bmp", "--face", kZhan},
     windows_1252_list,
     1},
    {"import into a UTF-8 list", {"import", "../source.bmp", "--face", kZhan}, utf8_list, 0},
};

TEST(CorvatexCliUnderWine, EveryCommandGivesTheSameOutputAndFilesAsOnLinux) {
    for (const Command& command : kCommands) {
        SCOPED_TRACE(command.what);
        TempDir linux_dir, windows_dir;
        const fs::path linux_catalogue = prepare(linux_dir.path());
        const fs::path windows_catalogue = prepare(windows_dir.path());
        if (command.setup) {
            command.setup(linux_catalogue);
            command.setup(windows_catalogue);
        }

        const Outcome on_linux = run_linux(command.args, linux_catalogue);
        const Outcome on_windows = run_windows(command.args, windows_catalogue);
        EXPECT_EQ(on_windows.exit_code, on_linux.exit_code);
        if (command.exit_code >= 0) EXPECT_EQ(on_linux.exit_code, command.exit_code) << on_linux.out;
        EXPECT_EQ(on_windows.out, on_linux.out);
        const auto linux_files = files_under(linux_catalogue);
        const auto windows_files = files_under(windows_catalogue);
        EXPECT_EQ(windows_files.size(), linux_files.size());
        for (const auto& [name, bytes] : linux_files) {
            const auto found = windows_files.find(name);
            if (found == windows_files.end()) {
                ADD_FAILURE() << name << " was not written on Windows";
            } else {
                EXPECT_TRUE(found->second == bytes) << name << " differs";
            }
        }
    }
}

TEST(CorvatexCliUnderWine, FoldersWithSpacesAndLettersOutsideTheCodePageWork) {
    TempDir dir;
    // "Jürgen" fits code page 1252; the Greek and the Cyrillic letters fit no single ANSI page.
    const fs::path folder = dir / "J\xC3\xBCrgen \xCE\xA9 \xD0\x96 Skins";
    const fs::path catalogue = prepare(folder);
    const std::string catalogue_arg = cvx::test::wine::windows_path(catalogue);
    const std::string source_arg = cvx::test::wine::windows_path(folder / "source.bmp");
    const std::string output_arg = cvx::test::wine::windows_path(folder / "sk\xC3\xADn \xCE\xA9.bmp");

    TempDir elsewhere;
    const Outcome stats = run_windows({"stats", "-C", catalogue_arg}, elsewhere.path());
    EXPECT_EQ(stats.exit_code, 0) << stats.out;
    EXPECT_NE(stats.out.find("Total: 39"), std::string::npos) << stats.out;

    const Outcome compose = run_windows(
        {"compose", "-C", catalogue_arg, "--base", source_arg, "--face", "pale", "-o", output_arg},
        elsewhere.path());
    ASSERT_EQ(compose.exit_code, 0) << compose.out;
    const Outcome expected = run_linux({"compose", "--base", (folder / "source.bmp").string(), "--face",
                                        "pale", "-o", (elsewhere / "expected.bmp").string()},
                                       catalogue);
    ASSERT_EQ(expected.exit_code, 0) << expected.out;
    EXPECT_TRUE(read_bytes(folder / "sk\xC3\xADn \xCE\xA9.bmp") == read_bytes(elsewhere / "expected.bmp"));

    const Outcome imported =
        run_windows({"import", "-C", catalogue_arg, source_arg, "--face", "caf\xC3\xA9"}, elsewhere.path());
    EXPECT_EQ(imported.exit_code, 0) << imported.out;
    EXPECT_TRUE(fs::exists(catalogue / "Face" / "caf\xC3\xA9.gif"));
}

// Messages name files in Windows' spelling, with backslashes, however the path
// was typed; and --help names the Windows places.
TEST(CorvatexCliUnderWine, MessagesAndHelpSpeakWindows) {
    TempDir dir;
    const fs::path catalogue = prepare(dir / "work");
    std::string target = cvx::test::wine::windows_path(dir / "missing" / "rot.bmp");
    std::string typed = target;
    for (char& c : typed)
        if (c == '\\') c = '/';
    const cvx::test::wine::Result failed =
        cvx::test::wine::run({cvx::test::wine::windows_program("corvatex-cli.exe"), "compose", "-o", typed},
                             catalogue, 120, {{"LC_ALL", "C.UTF-8"}});
    EXPECT_EQ(failed.exit_code, 1);
    const std::string err = without_carriage_returns(failed.err);
    EXPECT_NE(err.find("Cannot write \"" + target + "\": "), std::string::npos) << err;

    const Outcome help = run_windows({"--help"}, catalogue);
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_NE(help.out.find("%LOCALAPPDATA%\\Corvatex\\catalogue"), std::string::npos) << help.out;
    EXPECT_EQ(help.out.find("XDG_DATA_HOME"), std::string::npos) << help.out;
    // The editor answers --help before any window exists, with the same places.
    const cvx::test::wine::Result editor_help =
        cvx::test::wine::run({cvx::test::wine::windows_program("corvatex.exe"), "--help"}, catalogue);
    EXPECT_EQ(editor_help.exit_code, 0);
    EXPECT_NE(editor_help.out.find("%LOCALAPPDATA%\\Corvatex\\catalogue"), std::string::npos)
        << editor_help.out;
    EXPECT_NE(editor_help.out.find("HKEY_CURRENT_USER\\Software\\corvatex"), std::string::npos);
    EXPECT_EQ(editor_help.out.find("XDG_DATA_HOME"), std::string::npos) << editor_help.out;
}

}  // namespace
}  // namespace cvx::test
