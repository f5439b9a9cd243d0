// The catalogue check as a library: every finding with its file (as found on
// disk), line, severity and message, in the order the check promises: category by
// category, in each the list file's findings by line, then the pictures no list
// names.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "catalogue_check/catalogue_check.h"
#include "test_support/catalogue_fixture.h"
#include "test_support/picture_fixtures.h"
#include "test_support/temp_dir.h"

namespace cvx {

// Findings compare and print field by field, so that a failure shows which differs.
bool operator==(const Finding& a, const Finding& b) {
    return std::tie(a.path, a.line, a.severity, a.message) == std::tie(b.path, b.line, b.severity, b.message);
}
std::ostream& operator<<(std::ostream& os, const Finding& f) {
    return os << f.path << ':' << f.line << ": " << severity_name(f.severity) << ": " << f.message;
}

namespace {

namespace fs = std::filesystem;
using test::save_picture;
using test::solid;
using test::TempDir;
using test::write_file;

TEST(CheckCatalogue, ACleanCatalogueHasNoFinding) {
    TempDir dir;
    test::write_clean_catalogue(dir.path());
    EXPECT_EQ(check_catalogue(Catalogue(dir.path())), std::vector<Finding>{});
}

TEST(CheckCatalogue, FindingsComeByCategoryThenLineThenUnlistedPicture) {
    TempDir dir;
    test::write_clean_catalogue(dir.path());
    // The face folder as a catalogue copied from elsewhere may spell it: the
    // findings name the files as they are on disk.
    fs::rename(dir / "Face", dir / "FACE");
    write_file(dir / "FACE/content.txt", "plain\r\nbald\r\n");
    save_picture(solid(128, 128, 0), dir / "FACE/spare.GIF");
    save_picture(solid(28, 29, 0), dir / "Pocket/plain.gif");
    write_file(dir / "Shoes/content.txt", "plain\n\n");
    fs::remove(dir / "JacketAc/patch alpha.gif");

    const std::vector<Finding> expected = {
        {"FACE/content.txt", 2, Severity::Error,
         "\"bald\": cannot read its picture \"FACE/bald.gif\": file not found"},
        {"FACE/spare.GIF", 0, Severity::Note, "no list entry names this picture"},
        {"Pocket/content.txt", 1, Severity::Warning,
         "\"plain\": the picture \"Pocket/plain.gif\" is 28 x 29 pixels; Pocket parts are 28 x 28"},
        {"Shoes/content.txt", 1, Severity::Note,
         "the line ends in LF, not CR LF; 1 more line does not end in CR LF either"},
        {"JacketAc/content.txt", 1, Severity::Error,
         "\"patch\": the accessory has no usable alpha picture: cannot read \"JacketAc/patch alpha.gif\": "
         "file not found"},
    };
    EXPECT_EQ(check_catalogue(Catalogue(dir.path())), expected);
}

TEST(CheckCatalogue, SeverityNames) {
    EXPECT_STREQ(severity_name(Severity::Error), "error");
    EXPECT_STREQ(severity_name(Severity::Warning), "warning");
    EXPECT_STREQ(severity_name(Severity::Note), "note");
}

}  // namespace
}  // namespace cvx
