/*
 * Checks how resolve_path turns a path given with backslashes or in another letter case into the
 * spelling found on disk. The paths are relative, so each test works in a temporary folder of its
 * own.
 */
#include <gtest/gtest.h>

#include "catalogue/path_resolution.h"
#include "temp_folder.h"

namespace cvx {
namespace {

using test::TempFolder;
using test::write_file;

TEST(ResolvePath, BackslashesAndCaseAsOnWindows) {
    TempFolder dir;
    write_file("Face/normal.gif", "x");
    write_file("JacketAc/Belt alpha.gif", "x");
    struct Case {
        const char* given;
        const char* resolved;
    } cases[] = {
        {"Face\\normal.gif", "Face/normal.gif"},   {"face\\NORMAL.GIF", "Face/normal.gif"},
        {"Face/normal.gif", "Face/normal.gif"},    {"jacketac\\belt ALPHA.gif", "JacketAc/Belt alpha.gif"},
        {"Face\\missing.gif", "Face/missing.gif"}, {"nowhere\\Face\\normal.gif", "nowhere/Face/normal.gif"},
        {"face\\\\normal.gif", "Face/normal.gif"},
    };
    // Paths that lead to no file come back with only their separators changed, and a doubled
    // backslash counts as one.
    for (const Case& c : cases) EXPECT_EQ(resolve_path(c.given).string(), c.resolved) << c.given;
}

TEST(ResolvePath, ExactSpellingWinsThenFirstInByteOrder) {
    TempFolder dir;
    write_file("pants/a.gif", "lower");
    write_file("Pants/a.gif", "upper");
    write_file("PANTS/a.gif", "caps");
    EXPECT_EQ(resolve_path("pants\\a.gif").string(), "pants/a.gif");
    EXPECT_EQ(resolve_path("Pants\\a.gif").string(), "Pants/a.gif");
    // No folder is spelled pANTS, so byte order decides: capitals sort before small letters, which
    // puts PANTS first.
    EXPECT_EQ(resolve_path("pANTS\\a.gif").string(), "PANTS/a.gif");
}

}  // namespace
}  // namespace cvx
