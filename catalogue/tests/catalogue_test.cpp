/*
 * Checks how a catalogue turns a stored path, written with either kind of slash and in any letter
 * case, into the spelling the file has on disk. Each test builds a small tree in its own temporary
 * folder and opens one or more Catalogue objects on it. For a relative path, resolve answers
 * relative to the catalogue's root and locate gives the same path joined to that root.
 */
#include <gtest/gtest.h>

#include "catalogue/catalogue.h"
#include "test_support/temp_dir.h"

namespace cvx {
namespace {

using test::TempDir;
using test::write_file;

TEST(CatalogueResolve, BackslashesAndCaseAsOnWindows) {
    TempDir dir;
    write_file(dir / "Face/normal.gif", "x");
    write_file(dir / "JacketAc/Belt alpha.gif", "x");
    const Catalogue catalogue(dir.path());
    // A component that matches nothing keeps the spelling it was given, so nowhere\Face\normal.gif
    // only has its slashes turned. Two separators in a row count as one.
    struct Case {
        const char* given;
        const char* resolved;
    } cases[] = {
        {"Face\\normal.gif", "Face/normal.gif"},   {"face\\NORMAL.GIF", "Face/normal.gif"},
        {"Face/normal.gif", "Face/normal.gif"},    {"jacketac\\belt ALPHA.gif", "JacketAc/Belt alpha.gif"},
        {"Face\\missing.gif", "Face/missing.gif"}, {"nowhere\\Face\\normal.gif", "nowhere/Face/normal.gif"},
        {"face\\\\normal.gif", "Face/normal.gif"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(catalogue.resolve(c.given).string(), c.resolved) << c.given;
        EXPECT_EQ(catalogue.locate(c.given), dir.path() / c.resolved) << c.given;
    }
}

TEST(CatalogueResolve, ExactSpellingWinsThenFirstInByteOrder) {
    TempDir dir;
    write_file(dir / "pants/a.gif", "lower");
    write_file(dir / "Pants/a.gif", "upper");
    write_file(dir / "PANTS/a.gif", "caps");
    const Catalogue catalogue(dir.path());
    // Two folders match exactly here, so their own spelling wins. pANTS matches none exactly; of
    // the three candidates PANTS sorts first, since A (0x41) comes before a (0x61) and P before p.
    EXPECT_EQ(catalogue.resolve("pants\\a.gif").string(), "pants/a.gif");
    EXPECT_EQ(catalogue.resolve("Pants\\a.gif").string(), "Pants/a.gif");
    EXPECT_EQ(catalogue.resolve("pANTS\\a.gif").string(), "PANTS/a.gif");
}

TEST(CatalogueResolve, EachCatalogueLooksUnderItsOwnRootOnly) {
    TempDir dir;
    write_file(dir / "one/Face/Normal.gif", "x");
    write_file(dir / "two/FACE/normal.GIF", "x");
    EXPECT_EQ(Catalogue(dir / "one").resolve("face\\normal.gif").string(), "Face/Normal.gif");
    EXPECT_EQ(Catalogue(dir / "two").resolve("face\\normal.gif").string(), "FACE/normal.GIF");
    // The working folder plays no part: a root that holds nothing finds nothing.
    EXPECT_EQ(Catalogue(dir / "three").resolve("face\\normal.gif").string(), "face/normal.gif");
}

TEST(CatalogueResolve, AnAbsolutePathIsResolvedFromTheFileSystemRoot) {
    TempDir dir;
    write_file(dir / "Face/normal.gif", "x");
    // This root is never created, so a hit can only come from the absolute path itself.
    const Catalogue elsewhere(dir / "unrelated");
    const std::string given = dir.path().string() + "/face\\NORMAL.gif";
    EXPECT_EQ(elsewhere.resolve(given), dir.path() / "Face/normal.gif");
    EXPECT_EQ(elsewhere.locate(given), dir.path() / "Face/normal.gif");
}

}  // namespace
}  // namespace cvx
