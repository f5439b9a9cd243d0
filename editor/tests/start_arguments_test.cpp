// The editor's command line: a folder argument is a place to look for the
// catalogue, a file a skin to load; --help and --version are answered before
// anything of the window system is touched.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "editor/start_arguments.h"
#include "version/version.h"

namespace {

namespace fs = std::filesystem;

void write_file(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(StartArguments, AFolderIsAPlaceToLookAndAFileIsASkinToLoad) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path cwd = dir.path().toStdString();
    fs::create_directories(cwd / "skins");
    write_file(cwd / "skin.bmp", "BM");
    write_file(cwd / "skins" / "other.gif", "GIF");

    struct Row {
        const char* what;
        std::vector<std::string> arguments;
        std::optional<fs::path> catalogue;
        std::optional<fs::path> picture;
    };
    const Row rows[] = {
        {"none", {}, std::nullopt, std::nullopt},
        {"a folder", {"skins"}, cwd / "skins", std::nullopt},
        {"an absolute folder", {(cwd / "skins").string()}, cwd / "skins", std::nullopt},
        {"a picture", {"skin.bmp"}, std::nullopt, cwd / "skin.bmp"},
        {"a folder, then a picture", {"skins", "skin.bmp"}, cwd / "skins", cwd / "skin.bmp"},
        {"a picture, then more", {"skins/other.gif", "skins"}, std::nullopt, cwd / "skins/other.gif"},
        // Only a folder that exists is a catalogue: anything else is a picture,
        // which the editor then reports when it cannot read it.
        {"a name that is nothing", {"typo"}, std::nullopt, cwd / "typo"},
        {"a name that is nothing, then a folder", {"typo", "skins"}, std::nullopt, cwd / "typo"},
        {"a folder, then a name that is nothing", {"skins", "typo.bmp"}, cwd / "skins", cwd / "typo.bmp"},
        {"a name inside a file", {"skin.bmp/x"}, std::nullopt, cwd / "skin.bmp/x"},
        {"an empty argument", {"", "skin.bmp"}, std::nullopt, cwd / "skin.bmp"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const cvx::StartArguments got = cvx::read_start_arguments(row.arguments, cwd);
        EXPECT_EQ(got.catalogue_folder, row.catalogue);
        EXPECT_EQ(got.picture, row.picture);
    }
}

// --help and --version end the run before any window exists, in the console
// tools' form; among other arguments they are a usage error; without them the
// editor starts.
TEST(StartArguments, HelpAndVersionAnswerOnStandardOutput) {
    enum class Answer { Help, Version, UsageError, Start };
    struct Row {
        std::vector<std::string> arguments;
        Answer answer;
    };
    const Row rows[] = {
        {{"--help"}, Answer::Help},
        {{"--version"}, Answer::Version},
        {{"--help", "skin.bmp"}, Answer::UsageError},
        {{"catalogue", "--version"}, Answer::UsageError},
        {{"--version", "--help"}, Answer::UsageError},
        {{"-platform", "offscreen", "--help"}, Answer::UsageError},
        {{}, Answer::Start},
        {{"skin.bmp"}, Answer::Start},
        {{"-help"}, Answer::Start},
        {{"--helpful.bmp"}, Answer::Start},
    };
    for (const Row& row : rows) {
        std::string what;
        for (const std::string& a : row.arguments) what += " " + a;
        SCOPED_TRACE("corvatex" + what);
        std::ostringstream out, err;
        const std::optional<int> exit_code = cvx::answer_help_or_version(row.arguments, out, err);
        switch (row.answer) {
            case Answer::Help:
                EXPECT_EQ(exit_code, std::optional(0));
                EXPECT_EQ(out.str().rfind("Usage: corvatex [FOLDER] [PICTURE]\n", 0), 0u) << out.str();
                EXPECT_NE(out.str().find("corvatex --help | --version\n"), std::string::npos) << out.str();
                EXPECT_NE(out.str().find("\nExit codes: 0 "), std::string::npos) << out.str();
                EXPECT_EQ(err.str(), "");
                break;
            case Answer::Version:
                EXPECT_EQ(exit_code, std::optional(0));
                EXPECT_EQ(out.str(), std::string("corvatex ") + cvx::kVersion + "\n");
                EXPECT_EQ(err.str(), "");
                break;
            case Answer::UsageError:
                EXPECT_EQ(exit_code, std::optional(2));
                EXPECT_EQ(out.str(), "");
                EXPECT_NE(err.str().find("takes no further arguments\n"), std::string::npos) << err.str();
                EXPECT_NE(err.str().find("Try 'corvatex --help'.\n"), std::string::npos) << err.str();
                break;
            case Answer::Start:
                EXPECT_EQ(exit_code, std::nullopt);
                EXPECT_EQ(out.str() + err.str(), "");
                break;
        }
    }
    // Every line of the help fits a terminal of 80 columns.
    std::ostringstream out, err;
    cvx::answer_help_or_version({"--help"}, out, err);
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 80u) << line;
    }
}

}  // namespace
