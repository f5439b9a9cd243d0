// The setup INF template (resource 1): the lines that plexsetup and the INF
// installer rely on, and the CR LF line ends of a Windows setup INF.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// Binary mode keeps the CR bytes; text mode on Windows would turn CR LF into LF and the line-end
// test could not see them. A file that cannot be opened gives an empty string, not an error.
std::string read_template() {
    std::ifstream in(PLEXSETUP_INF_TEMPLATE, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Section name -> its lines (comments and blank lines dropped, CR LF removed).
std::map<std::string, std::vector<std::string>> sections_of(const std::string& text) {
    std::map<std::string, std::vector<std::string>> sections;
    std::string current;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // getline stops at the LF and leaves the CR at the end of the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line.front() == '[' && line.back() == ']') {
            current = line.substr(1, line.size() - 2);
            // The index expression alone creates the entry, so a section without lines is still
            // found by at() and count(). A repeated header continues the existing entry.
            sections[current];
        } else {
            // Lines ahead of the first header collect under the empty section name.
            sections[current].push_back(line);
        }
    }
    return sections;
}

TEST(InfTemplate, EveryLineEndsWithCrLf) {
    const std::string text = read_template();
    // Has to end the test here: for an empty text size() - 2 wraps round and substr would throw.
    ASSERT_FALSE(text.empty()) << "cannot read " << PLEXSETUP_INF_TEMPLATE;
    ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at byte " << i;
        }
        // The reverse of the check above: "a\rb" has no LF and passes that one, but fails here.
        if (text[i] == '\r') {
            EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare CR at byte " << i;
        }
    }
}

TEST(InfTemplate, HasTheLinesTheInstallationReliesOn) {
    const auto sections = sections_of(read_template());
    // at() throws when a section is missing, which fails the test. ElementsAre fixes the number
    // and order of the lines, so a line added to the template has to be added here too.
    EXPECT_THAT(sections.at("Version"), ElementsAre("Signature = $Chicago$"));
    EXPECT_THAT(sections.at("DefaultInstall"),
                ElementsAre("CopyFiles = APP.CopyFiles, APP.CopyInf", "AddReg = APP.AddReg",
                            "UpdateInis=APP.AddProgramGroup"));
    EXPECT_THAT(sections.at("SourceDisksNames"),
                ElementsAre("1 = %AppLongName%\" cabinet file\", \"%AppShortName%.cab\", 0"));
    EXPECT_THAT(sections.at("SourceDisksFiles"),
                ElementsAre("norvik.exe = 1", "readme.txt = 1", "types.txt = 1"));
    EXPECT_THAT(sections.at("APP.CopyFiles"), ElementsAre("norvik.exe", "readme.txt", "types.txt"));
    EXPECT_THAT(sections.at("DestinationDirs"),
                ElementsAre("DefaultDestDir = 0, %DestDir%", "APP.CopyInf = 17,", "APP.DelInf  = 17,"));
    EXPECT_THAT(sections.at("APP.CopyInf"), ElementsAre("%AppShortName%.INF"));
    EXPECT_THAT(sections.at("APP.DelInf"), ElementsAre("%AppShortName%.PNF"));
    EXPECT_THAT(sections.at("APP.AddReg"),
                ElementsAre("HKLM,%HK_UNINST%\\%AppShortName%,DisplayName,,\"%AppLongName% - Uninstall\"",
                            "HKLM,%HK_UNINST%\\%AppShortName%,UninstallString,,\"rundll32.exe setupapi.dll,"
                            "InstallHinfSection DefaultUnInstall 132 %17%\\%AppShortName%.inf\""));
    EXPECT_THAT(sections.at("APP.DelReg"), ElementsAre("HKLM,%HK_UNINST%\\%AppShortName%"));
    // Contains lets further lines stand in this section; only this one is required.
    EXPECT_THAT(sections.at("APP.AddProgramGroup"),
                Contains("setup.ini, progman.groups,, \"group%AppShortName%=%AppLongName%\""));
    EXPECT_THAT(sections.at("DefaultUnInstall"),
                ElementsAre("DelFiles = APP.CopyFiles, APP.CopyInf, APP.DelInf", "DelReg = APP.DelReg",
                            "UpdateInis = APP.DelProgramGroup"));
    // Checks that the section named by UpdateInis above exists, not what it holds.
    EXPECT_TRUE(sections.count("APP.DelProgramGroup"));
}

TEST(InfTemplate, StringsHoldTheTemplateValues) {
    const auto sections = sections_of(read_template());
    // These are the values before a run. run_setup overwrites AppLongName, AppShortName and
    // DestDir in the extracted copy, so those key names must stay the same on both sides; it
    // leaves the three HK_ values alone.
    EXPECT_THAT(sections.at("Strings"),
                ElementsAre("AppLongName = \"Plexaro\"", "AppShortName = \"norvik\"",
                            "DestDir = \"C:\\PROGRA~1\\Plexaro\"",
                            "HK_UNINST = \"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\"",
                            "HK_SETTINGS = \"Software\"",
                            "HK_RUN = \"Software\\Microsoft\\Windows\\CurrentVersion\\Run\""));
}

}  // namespace
