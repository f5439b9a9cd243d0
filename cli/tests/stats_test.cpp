// stats, run as a program: the numbers of the database information window.

#include <gtest/gtest.h>

#include "catalogue/part_category.h"
#include "cli_catalogue.h"
#include "cli_runner.h"
#include "editing/fill_lists.h"
#include "editing/memory_part_lists.h"
#include "editing/statistics.h"

namespace cvx::test {
namespace {

namespace fs = std::filesystem;

// What the window shows for the catalogue: its statistics over the lists that the
// editor fills at start-up, in the window's order.
std::string window_numbers(const fs::path& catalogue) {
    MemoryPartLists lists;
    EXPECT_TRUE(fill_lists(Catalogue(catalogue), lists).ok());
    const CatalogueStatistics stats = catalogue_statistics(lists);
    std::string text;
    for (PartCategory c : kStatisticsOrder)
        text += std::string(category_info(c).folder) + ": " + std::to_string(stats.count(c)) + "\n";
    return text + "Total: " + std::to_string(stats.total) + "\n";
}

TEST(Stats, TheStarterCatalogue) {
    TempDir dir;
    copy_starter_catalogue(dir / "catalogue");
    const CliResult run = run_cli({"stats"}, {dir / "catalogue"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // Counted by hand from the list files.
    EXPECT_EQ(
        run.out,
        "Face: 6\nFaceAc: 4\nJacket: 5\nJacketAc: 4\nPants: 5\nPocket: 5\nShoes: 5\nHands: 5\nTotal: 39\n");
    EXPECT_EQ(run.out, window_numbers(dir / "catalogue"));
    const CliResult json = run_cli({"stats", "--json", "-C", "catalogue"}, {dir.path()});
    ASSERT_EQ(json.exit_code, 0) << json.err;
    EXPECT_EQ(json.out,
              "{\"Face\": 6, \"FaceAc\": 4, \"Jacket\": 5, \"JacketAc\": 4, \"Pants\": 5, \"Pocket\": 5, "
              "\"Shoes\": 5, \"Hands\": 5, \"Total\": 39}\n");
}

// Names listed twice count twice, names sharing a line count one each, pictures do
// not matter, and the accessory lists' "<nothing>" is no part.
TEST(Stats, CountsTheListsAsTheEditorFillsThem) {
    TempDir dir;
    make_cli_catalogue(dir / "catalogue");
    write_file(dir / "catalogue/Pocket/content.txt", "red\r\nred\r\nblue, green\r\n\r\n\"a, b\"\n");
    write_file(dir / "catalogue/FaceAc/content.txt", "one");
    const CliResult run = run_cli({"stats", "-C", "catalogue"}, {dir.path()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, window_numbers(dir / "catalogue"));
    EXPECT_EQ(lines_of(run.out).at(1), "FaceAc: 1");
    EXPECT_EQ(lines_of(run.out).at(5), "Pocket: 5");
    EXPECT_EQ(lines_of(run.out).at(0), "Face: 8") << "the starter's six, freckles and \"scar, left\"";
}

TEST(Stats, ACatalogueTheEditorCannotStartWithIsAFailure) {
    TempDir dir;
    copy_starter_catalogue(dir / "catalogue");
    write_file(dir / "catalogue/Shoes/content.txt", "\r\n");
    const CliResult run = run_cli({"stats", "-C", "catalogue"}, {dir.path()});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "corvatex-cli: stats: Cannot read \"Shoes/content.txt\": the list file is empty (input past "
              "end of file)\n");
}

}  // namespace
}  // namespace cvx::test
