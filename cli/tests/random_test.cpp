// random, run as a program: reproducible from its seed, picks as "Generate random"
// picks with the named generator, and re-created by batch from its recipe.csv.

#include <gtest/gtest.h>

#include "catalogue/part_category.h"
#include "cli/csv_reader.h"
#include "cli/seeded_random.h"
#include "cli_runner.h"
#include "editing/fill_lists.h"
#include "editing/memory_part_lists.h"
#include "editing/random_skin.h"
#include "skin/picture_source.h"

namespace cvx::test {
namespace {

namespace fs = std::filesystem;

// Pairs of file name and bytes, ordered by name, so comparing two results checks both which files
// exist and what they hold. The tests that drop the first pair rely on recipe.csv sorting before
// the skins.
std::vector<std::pair<std::string, std::string>> files_of(const fs::path& folder) { return snapshot(folder); }

// Runs in dir, so the relative catalogue and output folders are looked up there. Count and seed
// are passed as text, which lets a test give values at the edge of the number range.
CliResult make_random(const TempDir& dir, const std::string& count, const std::string& seed,
                      const std::string& out) {
    return run_cli({"random", "-C", "catalogue", "--count", count, "--seed", seed, "--out-dir", out},
                   {dir.path()});
}

TEST(Random, TheSameSeedMakesTheSameSkinsAndAnotherSeedOthers) {
    TempDir dir;
    copy_starter_catalogue(dir / "catalogue");
    ASSERT_EQ(make_random(dir, "6", "2026", "a").exit_code, 0);
    const CliResult again = make_random(dir, "6", "2026", "b");
    ASSERT_EQ(again.exit_code, 0) << again.err;
    // A successful run is silent on both streams.
    EXPECT_EQ(again.out + again.err, "");
    EXPECT_EQ(files_of(dir / "a"), files_of(dir / "b"));
    ASSERT_EQ(make_random(dir, "6", "2027", "c").exit_code, 0);
    EXPECT_NE(read_file(dir / "a/recipe.csv"), read_file(dir / "c/recipe.csv"));

    std::vector<std::string> names;
    for (const auto& [name, bytes] : files_of(dir / "a")) names.push_back(name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"recipe.csv", "skin-0001.bmp", "skin-0002.bmp", "skin-0003.bmp",
                                        "skin-0004.bmp", "skin-0005.bmp", "skin-0006.bmp"}));
}

// recipe.csv holds the picks of "Generate random" drawing from SplitMix64 with the
// seed: the core's random skin, fed by that generator, picks the same entries.
TEST(Random, PicksWhatTheCoresRandomSkinPicksWithSplitMix64) {
    TempDir dir;
    copy_starter_catalogue(dir / "catalogue");
    // The seed is 2^64 - 1, the largest that 64 unsigned bits hold, so reading it through a
    // narrower or signed type would show up here.
    const CliResult run = make_random(dir, "25", "18446744073709551615", "out");
    ASSERT_EQ(run.exit_code, 0) << run.err;

    const Catalogue catalogue(dir / "catalogue");
    FilePictureSource pictures(catalogue);
    MemoryPartLists lists;
    ASSERT_TRUE(fill_lists(catalogue, lists).ok());
    // One generator serves all 25 skins, as its state must run on from skin to skin; a new one for
    // each skin would repeat the same draws.
    cli::SeededRandom random(18446744073709551615ull);
    std::string expected = "output,face,face_accessory,jacket,jacket_accessory,pants,pocket,shoes,hands\r\n";
    for (int i = 1; i <= 25; ++i) {
        SkinCanvas canvas;
        ASSERT_TRUE(random_skin(lists, canvas, random, pictures).ok());
        char name[32];
        std::snprintf(name, sizeof name, "skin-%04d.bmp", i);
        expected += name;
        // The order has to match the columns of the header line above, or the texts land under the
        // wrong names.
        for (PartCategory c :
             {PartCategory::Face, PartCategory::FaceAc, PartCategory::Jacket, PartCategory::JacketAc,
              PartCategory::Pants, PartCategory::Pocket, PartCategory::Shoes, PartCategory::Hands})
            expected += "," + lists.current_text(c);
        expected += "\r\n";
    }
    EXPECT_EQ(read_file(dir / "out/recipe.csv"), expected);
}

TEST(Random, BatchMakesTheSameFilesFromRecipeCsv) {
    TempDir dir;
    copy_starter_catalogue(dir / "catalogue");
    ASSERT_EQ(make_random(dir, "12", "7", "made").exit_code, 0);
    const CliResult again =
        run_cli({"batch", "made/recipe.csv", "--out-dir", "again", "-C", "catalogue"}, {dir.path()});
    ASSERT_EQ(again.exit_code, 0) << again.err;
    auto made = files_of(dir / "made");
    made.erase(made.begin());  // recipe.csv, which batch does not write
    EXPECT_EQ(made, files_of(dir / "again"));
    EXPECT_EQ(made.size(), 12u);
}

TEST(Random, WithoutASeedItStillWritesARecipeThatMakesTheSkins) {
    TempDir dir;
    copy_starter_catalogue(dir / "catalogue");
    // Works from inside the catalogue without -C, so ../made ends up beside the catalogue, where
    // batch then reads it from dir.
    const CliResult run = run_cli({"random", "--count", "3", "--out-dir", "../made"}, {dir / "catalogue"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    ASSERT_EQ(run_cli({"batch", "made/recipe.csv", "--out-dir", "again", "-C", "catalogue"}, {dir.path()})
                  .exit_code,
              0);
    auto made = files_of(dir / "made");
    made.erase(made.begin());
    EXPECT_EQ(made, files_of(dir / "again"));
}

TEST(Random, AFailureStopsWithTheSkinAndTheFile) {
    TempDir dir;
    copy_starter_catalogue(dir / "catalogue");
    // Only the picture goes; the list file is left alone, so the run fails at the first skin that
    // picks blue. The seed is fixed, so that is the same skin each time, and 40 skins leave ample
    // room for the pick.
    fs::remove(dir / "catalogue/Pocket/blue.gif");
    const CliResult run = make_random(dir, "40", "3", "out");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("Pocket/blue.gif\": file not found"), std::string::npos) << run.err;
    // rfind with position 0 can match just at the start, so this tests a prefix. "skin-00" fits
    // skin-0001 to skin-0040 and leaves open which one failed.
    EXPECT_EQ(run.err.rfind("corvatex-cli: random: skin-00", 0), 0u) << run.err;
    EXPECT_FALSE(fs::exists(dir / "out/recipe.csv"));
}

// A smaller run over an earlier one would leave skins that its recipe.csv no longer
// makes: without --overwrite the first file in the way stops it before anything is
// written; with it, the skins it makes and recipe.csv are written over.
TEST(Random, AnEarlierRunIsWrittenOverOnlyWithOverwrite) {
    TempDir dir;
    copy_starter_catalogue(dir / "catalogue");
    ASSERT_EQ(make_random(dir, "50", "1", "out").exit_code, 0);
    const auto earlier = files_of(dir / "out");
    const CliResult smaller = make_random(dir, "5", "2", "out");
    EXPECT_EQ(smaller.exit_code, 1);
    EXPECT_EQ(smaller.err,
              "corvatex-cli: random: \"out/skin-0001.bmp\" exists already. Nothing has been written; "
              "--overwrite writes over existing files.\n");
    EXPECT_EQ(files_of(dir / "out"), earlier);

    fs::create_directories(dir / "recipe only");
    // No skin is in the way here, so it is recipe.csv alone that has to stop the run.
    write_file(dir / "recipe only/recipe.csv", "someone's notes");
    const CliResult recipe = make_random(dir, "2", "2", "recipe only");
    EXPECT_EQ(recipe.exit_code, 1);
    EXPECT_NE(recipe.err.find("\"recipe only/recipe.csv\" exists already"), std::string::npos) << recipe.err;
    EXPECT_EQ(read_file(dir / "recipe only/recipe.csv"), "someone's notes");

    const CliResult overwrite = run_cli(
        {"random", "-C", "catalogue", "--count", "5", "--seed", "2", "--out-dir", "out", "--overwrite"},
        {dir.path()});
    ASSERT_EQ(overwrite.exit_code, 0) << overwrite.err;
    // The same seed into a new folder gives the bytes to expect. The loop covers recipe.csv and
    // skins 1 to 5; skins 6 to 50 come from the earlier run, and the last of them is looked for
    // below.
    ASSERT_EQ(make_random(dir, "5", "2", "fresh").exit_code, 0);
    for (const auto& [name, bytes] : files_of(dir / "fresh"))
        EXPECT_EQ(read_file(dir / "out" / name), bytes) << name;
    EXPECT_TRUE(fs::exists(dir / "out/skin-0050.bmp")) << "the rest is left as it was";
}

// --overwrite replaces earlier skins, never a file in a skin's place that does not
// read as a picture: that stops the run before anything is written.
TEST(Random, WithOverwriteAFileThatIsNoPictureStopsTheRun) {
    TempDir dir;
    copy_starter_catalogue(dir / "catalogue");
    ASSERT_EQ(make_random(dir, "3", "1", "out").exit_code, 0);
    // The bad file is the second of three: skin-0001.bmp is a picture that may be replaced, so the
    // unchanged folder below shows that the places are checked before the first write.
    write_file(dir / "out/skin-0002.bmp", "someone's notes");
    const auto before = files_of(dir / "out");
    const CliResult run = run_cli(
        {"random", "-C", "catalogue", "--count", "3", "--seed", "2", "--out-dir", "out", "--overwrite"},
        {dir.path()});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err,
              "corvatex-cli: random: \"out/skin-0002.bmp\" exists and cannot be read as a picture (not a "
              "BMP, GIF, JPEG or PNG picture), so it is never written over\n");
    EXPECT_EQ(files_of(dir / "out"), before);
}

TEST(Random, UsageErrors) {
    TempDir dir;
    copy_starter_catalogue(dir / "catalogue");
    // The count must be a whole number of at least 1, and neither it nor --out-dir has a default.
    // 18446744073709551616 is 2^64, one above the largest seed.
    const std::vector<std::vector<std::string>> cases = {
        {"random", "--count", "0", "--out-dir", "x"},
        {"random", "--count", "-3", "--out-dir", "x"},
        {"random", "--count", "two", "--out-dir", "x"},
        {"random", "--out-dir", "x"},
        {"random", "--count", "2"},
        {"random", "--count", "2", "--seed", "-1", "--out-dir", "x"},
        {"random", "--count", "2", "--seed", "18446744073709551616", "--out-dir", "x"},
        {"random", "--count", "2", "--seed", "0x10", "--out-dir", "x"},
    };
    for (const auto& arguments : cases) {
        const CliResult run = run_cli(arguments, {dir / "catalogue"});
        // Code 2 marks a wrong command line, as opposed to 1 for a run that failed. The folder x
        // would appear in the working folder, which is the catalogue.
        EXPECT_EQ(run.exit_code, 2) << run.err;
        EXPECT_FALSE(fs::exists(dir / "catalogue/x"));
    }
}

}  // namespace
}  // namespace cvx::test
