// The start-up's reading of its catalogue: read at once, or said why not; where
// no catalogue was found, the user may choose folders until one reads, or give up.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalogue_search/catalogue_messages.h"
#include "catalogue_search/catalogue_start.h"
#include "test_support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using cvx::test::TempDir;

// Checks how the start-up settles on a catalogue folder, without opening a window. The first test
// runs read_start_catalogue on a PlayedStart, whose three callbacks stand in for reading a folder,
// showing a message and picking a folder; a table of cases gives the expected result, reads and
// messages. Answers and choices are queued before the call and taken from the front during it, so
// asking too often and asking too seldom both fail a case. The second test uses real folders and a
// link to check which folder, note and offer a search leads to.
constexpr const char* kQuestion = "Do you want to choose the folder that holds your catalogue?";

// The windows as a test plays them: a catalogue reads when its folder is among
// `readable`; the user's answers and folder choices are given beforehand, and
// what the start-up did is noted.
class PlayedStart {
public:
    // The lookup compares paths as text and does not resolve links, so `readable` has to hold
    // folders spelled the way the start-up hands them over, which here means canonical.
    explicit PlayedStart(std::set<fs::path> readable) : readable_(std::move(readable)) {}

    void answer(bool yes) { answers_.push_back(yes); }
    // Needed once for each Yes, in the same order; std::nullopt plays a cancelled dialog.
    void choose(std::optional<fs::path> folder) { choices_.push_back(std::move(folder)); }

    // The callbacks keep a pointer to this object and write into its queues and records, so it
    // must outlive the seam and must not be moved while the seam is in use.
    cvx::CatalogueStartSeam seam() {
        return {[this](const fs::path& folder) {
                    // Noted before the outcome is known, so a folder that fails to read shows up
                    // in `reads` too.
                    reads.push_back(folder);
                    if (readable_.count(folder)) return cvx::Status::success();
                    return failure_in(folder);
                },
                [this](const cvx::CatalogueTrouble& trouble) {
                    told.push_back(trouble);
                    // front() on an empty deque is undefined, so a missing answer is recorded as a
                    // test failure and then played as No, which lets the start-up return instead
                    // of asking on.
                    if (answers_.empty()) {
                        ADD_FAILURE() << "a message no answer was given for";
                        return false;
                    }
                    const bool yes = answers_.front();
                    answers_.pop_front();
                    return yes;
                },
                [this]() -> std::optional<fs::path> {
                    // An empty result has two sources: a cancelled dialog given through choose(),
                    // or a dialog no case planned for. Only the second marks the test as failed.
                    if (choices_.empty()) {
                        ADD_FAILURE() << "a folder dialog no choice was given for";
                        return std::nullopt;
                    }
                    std::optional<fs::path> folder = choices_.front();
                    choices_.pop_front();
                    return folder;
                }};
    }

    // What reading the catalogue in `folder` says when it does not read.
    static cvx::Status failure_in(const fs::path& folder) {
        // Static, so the test builds its expected text with the same call that made the failure;
        // for the folder /t/empty it names /t/empty/Pocket/content.txt.
        return cvx::Status::failure(cvx::FileAction::Read, (folder / "Pocket" / "content.txt").string(),
                                    "not found");
    }

    // Leftovers mean the start-up stopped asking earlier than the case expects.
    bool everything_used() const { return answers_.empty() && choices_.empty(); }

    std::vector<fs::path> reads;
    std::vector<cvx::CatalogueTrouble> told;

private:
    std::set<fs::path> readable_;
    std::deque<bool> answers_;
    std::deque<std::optional<fs::path>> choices_;
};

TEST(ReadStartCatalogue, ReadsAtOnceOrSaysWhyAndLetsTheUserChooseAnother) {
    TempDir dir;
    for (const char* folder : {"found", "broken", "empty", "chosen"}) fs::create_directories(dir / folder);
    cvx::test::write_file(dir / "a file", "no folder");
    fs::create_directory_symlink(dir / "chosen", dir / "link");
    // The temporary folder may itself lie behind a link. Expected paths are compared as text, so
    // they are resolved once here.
    const fs::path found = fs::canonical(dir / "found"), broken = fs::canonical(dir / "broken"),
                   empty = fs::canonical(dir / "empty"), chosen = fs::canonical(dir / "chosen");

    // A message the start-up is to show: the failure of reading `folder`
    // ("a file": the thing chosen is no folder), the note, and whether it asks.
    struct Told {
        // Also selects the expected wording below: the path of "a file" stands for a refusal
        // before any read, other paths for a failed read.
        fs::path failed;
        std::string note;
        bool asks;
    };
    struct Step {
        bool yes;
        std::optional<fs::path> choice;  // for Yes: the folder chosen; nothing: the dialog cancelled
    };
    struct Case {
        const char* what;
        fs::path start;
        bool may_choose_another;
        std::vector<Step> steps;
        std::optional<fs::path> result;
        // In order, beginning with `start`; a thing picked that is no folder does not appear here.
        std::vector<fs::path> reads;
        std::vector<Told> told;
    };
    // Any text would do: the first message must carry it unchanged, while later ones carry
    // chosen_note instead.
    const std::string note = "How the catalogue was found";
    const auto chosen_note = [](const fs::path& folder) {
        return "The catalogue is read from the folder chosen:\n" + folder.string();
    };
    // A message takes an answer even when it asks nothing, which is why the case without a
    // question still queues one No. In the last case empty/../link leads through the link to
    // `chosen`; the read must get that resolved folder, since the unresolved spelling is not among
    // the readable ones.
    const Case cases[] = {
        {"reads at once", found, false, {}, found, {found}, {}},
        {"reads at once, where the user might have chosen", found, true, {}, found, {found}, {}},
        {"a catalogue found that does not read: said once, no question",
         broken,
         false,
         {{false, {}}},
         std::nullopt,
         {broken},
         {{broken, note, false}}},
        {"none found, the user declines",
         empty,
         true,
         {{false, {}}},
         std::nullopt,
         {empty},
         {{empty, note, true}}},
        {"none found, Yes, the folder dialog cancelled",
         empty,
         true,
         {{true, std::nullopt}},
         std::nullopt,
         {empty},
         {{empty, note, true}}},
        {"none found, the user picks a folder that reads",
         empty,
         true,
         {{true, chosen}},
         chosen,
         {empty, chosen},
         {{empty, note, true}}},
        {"a folder picked that does not read, then No",
         empty,
         true,
         {{true, broken}, {false, {}}},
         std::nullopt,
         {empty, broken},
         {{empty, note, true}, {broken, chosen_note(broken), true}}},
        {"a folder picked that does not read, then one that does",
         empty,
         true,
         {{true, broken}, {true, chosen}},
         chosen,
         {empty, broken, chosen},
         {{empty, note, true}, {broken, chosen_note(broken), true}}},
        {"a file picked: no folder, the catalogue's folder stays the one read last",
         empty,
         true,
         {{true, dir / "a file"}, {false, {}}},
         std::nullopt,
         {empty},
         {{empty, note, true}, {dir / "a file", chosen_note(empty), true}}},
        {"a folder picked through a link and \"..\": read in full",
         empty,
         true,
         {{true, dir / "empty" / ".." / "link"}},
         chosen,
         {empty, chosen},
         {{empty, note, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new one for each case, so no answers or records carry over. `broken` and `empty` are
        // left out and therefore fail to read.
        PlayedStart played({found, chosen});
        for (const Step& step : c.steps) {
            played.answer(step.yes);
            // A choice queued for a No would never be taken and would make everything_used()
            // false.
            if (step.yes) played.choose(step.choice);
        }

        const std::optional<fs::path> result =
            cvx::read_start_catalogue({c.start, note, c.may_choose_another}, played.seam());

        EXPECT_EQ(result, c.result);
        EXPECT_EQ(played.reads, c.reads);
        // Fatal on purpose: the loop below indexes played.told by the expected count and would run
        // past its end if fewer messages came.
        ASSERT_EQ(played.told.size(), c.told.size());
        for (std::size_t i = 0; i < c.told.size(); ++i) {
            SCOPED_TRACE("message " + std::to_string(i + 1));
            const cvx::CatalogueTrouble& told = played.told[i];
            // A file is turned down without calling the seam's read, so its message cannot come
            // from failure_in and is put together here, with the path as it was picked.
            const std::string failure =
                c.told[i].failed == dir / "a file"
                    ? cvx::Status::failure(cvx::FileAction::Read, c.told[i].failed.string(),
                                           "cannot be opened as a folder")
                          .message()
                    : PlayedStart::failure_in(c.told[i].failed).message();
            EXPECT_EQ(told.failure, failure);
            EXPECT_EQ(told.note, c.told[i].note);
            EXPECT_EQ(told.question, c.told[i].asks ? kQuestion : "");
        }
        EXPECT_TRUE(played.everything_used()) << "an answer or a choice was never asked for";
    }
}

// The catalogue read first: the one found, in full, or where none was found the
// folder the editor was started in, with the offer to choose another.
TEST(StartCatalogue, IsTheCatalogueFoundInFullOrTheFolderStartedIn) {
    TempDir dir;
    fs::create_directories(dir / "skins/catalogue/Face");
    cvx::test::write_file(dir / "skins/catalogue/Face/content.txt", "normal\r\n");
    fs::create_directories(dir / "started");
    fs::create_directory_symlink(dir / "skins", dir / "linked");
    const fs::path started = fs::canonical(dir / "started");

    cvx::CataloguePlaces places;
    places.current_folder = dir / "started";
    // A roundabout spelling of skins/catalogue: the folder must come back resolved, while the note
    // repeats the argument as it was given.
    places.argument = dir / "linked" / ".." / "linked" / "catalogue";
    const cvx::CatalogueSearch by_argument = cvx::find_catalogue(places);
    const cvx::StartCatalogue found = cvx::start_catalogue(by_argument, started);
    EXPECT_EQ(found.folder, fs::canonical(dir / "skins/catalogue"));
    EXPECT_EQ(found.note, cvx::describe_catalogue_search(by_argument));
    EXPECT_EQ(found.note, "The catalogue is read from the folder named on the command line:\n" +
                              places.argument->string());
    EXPECT_FALSE(found.may_choose_another);

    // Without the argument these places hold no catalogue, so the start falls back to the folder
    // started in, here passed with a trailing "." that must be gone from the result.
    places.argument.reset();
    const cvx::CatalogueSearch nowhere = cvx::find_catalogue(places);
    const cvx::StartCatalogue none = cvx::start_catalogue(nowhere, dir / "started" / ".");
    EXPECT_EQ(none.folder, started);
    // rfind from position 0 matches only at the beginning, so the list of folders after the
    // heading is left open.
    EXPECT_EQ(none.note.rfind("No catalogue was found. The editor looked in:\n", 0), 0u) << none.note;
    EXPECT_TRUE(none.may_choose_another);

    const cvx::StartCatalogue here = cvx::catalogue_started_in(started);
    EXPECT_EQ(here.folder, started);
    EXPECT_EQ(here.note,
              "The catalogue is read from the folder the editor was started in:\n" + started.string());
    EXPECT_FALSE(here.may_choose_another);
}

}  // namespace
