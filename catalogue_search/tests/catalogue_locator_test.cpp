// Where the editor finds its catalogue: the current folder first, then a folder
// named on the command line, the catalogue used last and the working copy of the
// starter catalogue; and what the start-up's message says when none holds one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue_search/catalogue_locator.h"
#include "catalogue_search/catalogue_messages.h"
#include "test_support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using cvx::CataloguePlace;

// Makes the missing parent folders first, since an ofstream creates none. An existing file is
// replaced, and binary mode keeps "\r\n" as the same two bytes on every system.
void write_file(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A small but complete catalogue: the eight folders and their list files, one
// part picture. `tag` makes catalogues tell apart by content.
void make_catalogue(const fs::path& folder, const std::string& tag) {
    // The folder names are the eight categories in their usual letter case; tests that need
    // another case or a missing folder change the result afterwards.
    for (const char* category : {"Face", "Jacket", "Pants", "Pocket", "Shoes", "Hands", "FaceAc", "JacketAc"})
        write_file(folder / category / "content.txt", tag + "\r\n");
    write_file(folder / "Jacket" / (tag + ".gif"), "picture of " + tag);
}

// Every file under `folder` by relative path, with its contents.
std::map<std::string, std::string> tree(const fs::path& folder) {
    // Two catalogues are compared by comparing these maps, so a file added, lost, renamed or
    // changed in one byte makes them differ.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Folders get no entry of their own: an empty folder leaves no trace in the map, and a
        // catalogue folder that exists but is empty gives an empty map.
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // The stream buffer iterators take the bytes as they are; reading with >> would drop white
        // space and with it the line ends.
        files[fs::relative(entry.path(), folder).string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

// What each place holds before the search. A broken catalogue has lost its
// Pocket folder: it still holds a catalogue, but its list files no longer read.
enum class Holds { Nothing, EmptyFolder, Catalogue, Broken };

// One row of the search table: what lies on the disk, which of the optional places are handed to
// the search, and the outcome expected. The two are separate on purpose of the cases: an argument
// of Nothing with argument_given true is a named folder that is missing, with false it is a start
// without any folder named.
struct SearchCase {
    const char* what;
    Holds current, argument, used_last, working, starter;
    bool argument_given, used_last_given;
    // Empty when the search is expected to find nothing.
    std::optional<CataloguePlace> found;
    // The places in the order they are tried, up to and including the one taken; places after it
    // must not appear.
    std::vector<CataloguePlace> looked_in;
    bool made_working_copy;
};

// One-letter names keep the rows short. A row gives them in the order current, argument,
// used_last, working, starter, so E, N, N, N, C is a start in an empty folder with nothing but the
// starter installed.
constexpr auto N = Holds::Nothing;
constexpr auto E = Holds::EmptyFolder;
constexpr auto C = Holds::Catalogue;
constexpr auto B = Holds::Broken;
constexpr auto Cur = CataloguePlace::CurrentFolder;
constexpr auto Arg = CataloguePlace::Argument;
constexpr auto Last = CataloguePlace::UsedLast;
constexpr auto Work = CataloguePlace::WorkingCopy;

// Other tests take rows from here by index: 0, 4 (nothing named: the one used last) and 9 (nothing
// anywhere). Add new rows at the end, or adjust those indexes. The rows with B show the two rules
// for a broken catalogue: in the current folder or named on the command line it is taken as it is,
// but as the one used last it is passed over.
const SearchCase kSearchCases[] = {
    {"current folder first, whatever else there is", C, C, C, C, C, true, true, Cur, {Cur}, false},
    {"folder named on the command line", E, C, C, C, C, true, true, Arg, {Cur, Arg}, false},
    {"named folder without catalogue: the one used last",
     E,
     E,
     C,
     C,
     C,
     true,
     true,
     Last,
     {Cur, Arg, Last},
     false},
    {"named folder missing: the one used last", E, N, C, C, C, true, true, Last, {Cur, Arg, Last}, false},
    {"nothing named: the one used last", E, N, C, C, C, false, true, Last, {Cur, Last}, false},
    {"the one used last is gone: the working copy",
     E,
     N,
     N,
     C,
     C,
     false,
     true,
     Work,
     {Cur, Last, Work},
     false},
    {"nothing remembered: the working copy", E, N, N, C, N, false, false, Work, {Cur, Work}, false},
    {"first start: the working copy is made from the starter",
     E,
     N,
     N,
     N,
     C,
     false,
     false,
     Work,
     {Cur, Work},
     true},
    {"a working folder without catalogue is left alone",
     E,
     N,
     N,
     E,
     C,
     false,
     false,
     std::nullopt,
     {Cur, Work},
     false},
    {"nothing anywhere", E, E, E, N, N, true, true, std::nullopt, {Cur, Arg, Last, Work}, false},
    {"a broken catalogue in the current folder is used as it is",
     B,
     C,
     C,
     C,
     C,
     true,
     true,
     Cur,
     {Cur},
     false},
    {"a broken catalogue named on the command line is used as it is",
     E,
     B,
     C,
     C,
     C,
     true,
     true,
     Arg,
     {Cur, Arg},
     false},
    {"the one used last no longer reads: the working copy",
     E,
     N,
     B,
     C,
     C,
     false,
     true,
     Work,
     {Cur, Last, Work},
     false},
    {"the one used last no longer reads, and there is nothing else",
     E,
     N,
     B,
     N,
     N,
     false,
     true,
     std::nullopt,
     {Cur, Last, Work},
     false},
    {"no starter installed and no working copy",
     N,
     N,
     N,
     N,
     E,
     true,
     false,
     std::nullopt,
     {Cur, Arg, Work},
     false},
};

// Lays out catalogues in a temporary folder and gives the search places inside it. GoogleTest
// makes a new fixture object for each TEST_F, so tests do not share root_; the rows of one test
// do, which is why the loops clear their folders first.
class CatalogueSearchTest : public testing::Test {
protected:
    // `relative` must not start with a slash: joining an absolute path replaces the left side, and
    // the result would lie outside the temporary folder that the tests clear. at("") is the
    // temporary folder itself.
    fs::path at(const std::string& relative) const { return root_.path() / relative; }

    // The paths here must match those in lay_out. An optional place that was not given is
    // std::nullopt, which differs from a path to a missing folder: the search does not list it at
    // all. The last value is beside_program; `portable` and may_make_working_copy keep their
    // defaults.
    cvx::CataloguePlaces places(const SearchCase& c) const {
        return {at("current"),
                c.argument_given ? std::optional(at("named")) : std::nullopt,
                c.used_last_given ? std::optional(at("last")) : std::nullopt,
                at("data/corvatex/catalogue"),
                at("prefix/share/corvatex/catalogue"),
                std::nullopt};
    }

    // Only adds to the disk. For Holds::Nothing it makes no folder but does not remove one either,
    // so the caller clears the root when an earlier layout could show through.
    void lay_out(const SearchCase& c) const {
        const std::pair<Holds, fs::path> layout[] = {{c.current, at("current")},
                                                     {c.argument, at("named")},
                                                     {c.used_last, at("last")},
                                                     {c.working, at("data/corvatex/catalogue")},
                                                     {c.starter, at("prefix/share/corvatex/catalogue")}};
        for (const auto& [holds, folder] : layout) {
            if (holds == Holds::EmptyFolder) fs::create_directories(folder);
            // The folder's own name is the tag, so "last" gets Jacket/last.gif. The working and
            // the starter folder both end in "catalogue" and therefore get the same content.
            if (holds == Holds::Catalogue || holds == Holds::Broken)
                make_catalogue(folder, folder.filename().string());
            // Seven of the eight lists remain, enough to be recognised as a catalogue but not
            // enough to be read in full.
            if (holds == Holds::Broken) fs::remove_all(folder / "Pocket");
        }
    }

    cvx::test::TempDir root_;
};

// Runs the search on real folders for each row and checks three things: the folder taken, the
// places tried with their reasons, and what the search left on the disk.
TEST_F(CatalogueSearchTest, TakesTheFirstPlaceThatHoldsACatalogue) {
    // Needs an entry for every place that a row can reach: at() throws for a place that is not in
    // the map, and the test then fails.
    const std::map<CataloguePlace, fs::path> folder_of = {
        {Cur, at("current")}, {Arg, at("named")}, {Last, at("last")}, {Work, at("data/corvatex/catalogue")}};
    for (const SearchCase& c : kSearchCases) {
        SCOPED_TRACE(c.what);
        // Without this a folder of the row before would still be found: "last" holds a catalogue
        // in the fifth row and must be gone in the sixth.
        fs::remove_all(at(""));
        fs::create_directories(at(""));
        lay_out(c);
        // Taken before the search so that a change to the working folder shows afterwards; an
        // empty map stands for a folder that is not there.
        const auto working_before = fs::exists(at("data/corvatex/catalogue"))
                                        ? tree(at("data/corvatex/catalogue"))
                                        : std::map<std::string, std::string>{};

        const cvx::CatalogueSearch search = cvx::find_catalogue(places(c));

        // ASSERT rather than EXPECT, because the next check dereferences search.found whenever the
        // row expects a folder. A failure here ends the test, with the later rows not run.
        ASSERT_EQ(search.found.has_value(), c.found.has_value());
        if (c.found) {
            EXPECT_EQ(*search.found, folder_of.at(*c.found));
        }
        std::vector<CataloguePlace> looked_in;
        for (const auto& candidate : search.looked_in) {
            looked_in.push_back(candidate.place);
            EXPECT_EQ(candidate.folder, folder_of.at(candidate.place));
            // The folder taken must carry no reason, and each one passed over must carry one. With
            // {Cur, Arg, Last} and Last found, the first two reasons are filled and the third is
            // empty; with nothing found, all are filled.
            const bool taken = search.found && candidate.folder == *search.found;
            EXPECT_EQ(candidate.passed_over_because.empty(), taken) << candidate.folder;
        }
        EXPECT_EQ(looked_in, c.looked_in);
        EXPECT_EQ(search.made_working_copy, c.made_working_copy);
        // Comparing an empty optional with Cur gives false, so rows that find nothing expect false
        // here as well.
        EXPECT_EQ(cvx::found_where_started(search), c.found == Cur);

        if (c.made_working_copy) {
            // A new working copy must match the starter file by file and byte by byte.
            EXPECT_EQ(tree(at("data/corvatex/catalogue")), tree(at("prefix/share/corvatex/catalogue")));
        } else if (fs::exists(at("data/corvatex/catalogue"))) {
            // In all other rows the search may read the working folder but not write to it. This
            // covers the row where it exists without a catalogue: its map is empty before and must
            // still be empty, although a starter is there to copy.
            EXPECT_EQ(tree(at("data/corvatex/catalogue")), working_before) << "the working folder changed";
        }
        // No half-made copy is left beside the working catalogue.
        if (fs::exists(at("data/corvatex"))) {
            // The folder's only entry may be the catalogue itself, so a temporary name left over
            // from copying would fail here.
            for (const auto& entry : fs::directory_iterator(at("data/corvatex"))) {
                EXPECT_EQ(entry.path().filename(), "catalogue");
            }
        }
    }
}

// Holding a catalogue is the weak test: one content.txt in one category folder is enough, whatever
// its letter case and even if it is empty. Whether all the lists read is a separate question,
// tested in ACatalogueReadsWhenAllItsListFilesDo.
TEST_F(CatalogueSearchTest, ACatalogueIsAnyListFileInAnyLetterCase) {
    // Entries of `folders` are made as folders, those of `files` as empty files together with
    // their parents. The same name can thus be tried as both: "Pocket/content.txt" counts in
    // either form, while "Jacket" as a file does not.
    struct Row {
        const char* what;
        std::vector<std::string> folders;
        std::vector<std::string> files;
        bool holds;
    };
    const Row rows[] = {
        {"nothing", {}, {}, false},
        {"category folders without list files", {"Face", "Shoes"}, {"Face/photo.jpg"}, false},
        {"list files in other folders", {}, {"Faces/content.txt", "Music/content.txt"}, false},
        {"a file named like a category", {}, {"Jacket"}, false},
        {"a list file named like a folder", {"Pocket/content.txt"}, {}, true},
        {"one list file, empty", {}, {"Pocket/content.txt"}, true},
        {"lower case", {}, {"jacketac/content.txt"}, true},
        {"mixed case", {}, {"fAcE/Content.TXT"}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts from an empty folder; a list file from an earlier row would make the
        // later ones hold a catalogue.
        fs::remove_all(at("f"));
        fs::create_directories(at("f"));
        for (const auto& name : row.folders) fs::create_directories(at("f") / name);
        for (const auto& name : row.files) write_file(at("f") / name, "");
        EXPECT_EQ(cvx::holds_catalogue(at("f")), row.holds);
    }
    // A folder that does not exist gives a plain false and no exception.
    EXPECT_FALSE(cvx::holds_catalogue(at("missing")));
}

TEST_F(CatalogueSearchTest, AWorkingCopyThatCannotBeMadeIsPassedOverWithTheReason) {
    make_catalogue(at("prefix/share/corvatex/catalogue"), "starter");
    // With a regular file in the way, no folder can be made below it, whatever rights the test
    // runs with; a write-protected folder would not stop an administrator.
    write_file(at("blocked"), "a file where the data folder would be");
    fs::create_directories(at("current"));
    // Row 0 serves only as a source of paths, for nothing of its layout is put on the disk. With
    // the argument and the one used last removed, two places remain: the current folder and the
    // working copy.
    cvx::CataloguePlaces p = places(kSearchCases[0]);
    p.argument.reset();
    p.used_last.reset();
    p.working_copy = at("blocked/corvatex/catalogue");

    const cvx::CatalogueSearch search = cvx::find_catalogue(p);
    EXPECT_FALSE(search.found);
    // The size is asserted first because the next check reads element 1, the working copy.
    ASSERT_EQ(search.looked_in.size(), 2u);
    EXPECT_NE(search.looked_in[1].passed_over_because.find("could not be made"), std::string::npos)
        << search.looked_in[1].passed_over_because;
}

TEST_F(CatalogueSearchTest, TheMessageNamesEveryFolderLookedInAndWhy) {
    // Row 9, nothing anywhere: four places are tried and all fail, so the message has to list
    // every one.
    const SearchCase& nothing = kSearchCases[9];
    lay_out(nothing);
    const std::string text = cvx::describe_catalogue_search(cvx::find_catalogue(places(nothing)));
    // rfind with position 0 can match only at the very start, so this checks what the text begins
    // with.
    EXPECT_EQ(text.rfind("No catalogue was found.", 0), 0u) << text;
    // Each entry is looked for with a line break before its folder, so it must begin a line. The
    // last reason stops before the path of the starter catalogue, which the check after the loop
    // looks for.
    const std::pair<fs::path, const char*> lines[] = {
        {at("current"), "(the folder the editor was started in): holds no catalogue"},
        {at("named"), "(the folder named on the command line): holds no catalogue"},
        {at("last"), "(the catalogue used last): holds no catalogue"},
        {at("data/corvatex/catalogue"),
         "(the working catalogue): does not exist, and there is no starter catalogue to copy at "},
    };
    for (const auto& [folder, why] : lines)
        EXPECT_NE(text.find("\n" + folder.string() + " " + why), std::string::npos) << text;
    EXPECT_NE(text.find(at("prefix/share/corvatex/catalogue").string()), std::string::npos) << text;

    // Row 4 is laid out over row 9 without clearing. That works because "last" was an empty folder
    // and is now filled, and the leftover "named" folder is not handed to the search.
    const SearchCase& used_last = kSearchCases[4];
    lay_out(used_last);
    // Compared as a whole: once a catalogue is found the message names that one alone and leaves
    // out the folders passed over before it.
    EXPECT_EQ(cvx::describe_catalogue_search(cvx::find_catalogue(places(used_last))),
              "The catalogue is read from the catalogue used last:\n" + at("last").string());
}

// A catalogue reads when all eight list files read as the start-up reads them.
TEST_F(CatalogueSearchTest, ACatalogueReadsWhenAllItsListFilesDo) {
    // `damage` gets the folder of a complete, freshly made catalogue and spoils one thing in it,
    // or nothing.
    struct Row {
        const char* what;
        std::function<void(const fs::path&)> damage;
        std::string why;  // what the reason holds; empty when it reads
    };
    // The last row marks the difference from holds_catalogue: an empty list file is enough to be
    // recognised as a catalogue, but it does not read.
    const Row rows[] = {
        {"complete", [](const fs::path&) {}, ""},
        {"complete, in other letter cases", [](const fs::path& f) { fs::rename(f / "FaceAc", f / "faceac"); },
         ""},
        {"a folder gone", [](const fs::path& f) { fs::remove_all(f / "Pocket"); }, "Pocket"},
        {"a list file gone", [](const fs::path& f) { fs::remove(f / "Hands" / "content.txt"); }, "Hands"},
        {"a list file empty", [](const fs::path& f) { write_file(f / "JacketAc" / "content.txt", ""); },
         "JacketAc"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Damage from the row before must not stay, or the reason could name the wrong category.
        fs::remove_all(at("c"));
        make_catalogue(at("c"), "c");
        row.damage(at("c"));
        const std::string why = cvx::why_catalogue_does_not_read(at("c"));
        if (row.why.empty()) {
            EXPECT_EQ(why, "");
        } else {
            // The reason must hold the full path of the damaged category folder, for example the
            // one ending in c/Pocket, and not just its name.
            EXPECT_NE(why.find((at("c") / row.why).string()), std::string::npos) << why;
        }
    }
}

// The catalogue used last that is passed over is named on standard error in one
// line with the reason; nothing is said when it is taken or not looked at.
TEST_F(CatalogueSearchTest, TheCatalogueUsedLastPassedOverIsNamedInOneLine) {
    // Only the contents of the current folder and of the one used last vary; the rest of the
    // layout is fixed in the loop.
    struct Row {
        const char* what;
        Holds current, used_last;
        std::string note_holds;  // empty: no note
    };
    // The texts start with the closing quotation mark of the folder's path, which ties the reason
    // to the place right after it. The last two rows expect silence: the one used last is taken,
    // or the search ends at the current folder before reaching it, even though it is broken.
    const Row rows[] = {
        {"no longer reads", E, B, "\" no longer reads: Cannot read \""},
        {"gone", E, N, "\" does not exist"},
        {"holds no catalogue", E, E, "\" holds no catalogue"},
        {"taken", E, C, ""},
        {"not looked at", C, B, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(at(""));
        fs::create_directories(at(""));
        // The working copy holds a catalogue, so a search that passes over the one used last
        // always ends there. The expected place and list stay empty because this test does not
        // read them.
        const SearchCase c = {row.what, row.current, N, row.used_last, C, N, false, true, {}, {}, false};
        lay_out(c);
        const cvx::CatalogueSearch search = cvx::find_catalogue(places(c));
        const std::string note = cvx::passed_over_note(search);
        const std::string message = cvx::passed_over_message(search);
        // Both texts must be empty together; the checks below take the note apart and need one
        // that is filled.
        if (row.note_holds.empty()) {
            EXPECT_EQ(note, "");
            EXPECT_EQ(message, "");
            continue;
        }
        // The window says the same, and which catalogue it works on instead.
        EXPECT_EQ(message, "T" + note.substr(std::string("corvatex: t").size(), note.size() - 12) + ".\n\n" +
                               "The catalogue is read from the working catalogue:\n" +
                               at("data/corvatex/catalogue").string());
        EXPECT_EQ(note.rfind("corvatex: the catalogue used last is passed over: \"" + at("last").string(), 0),
                  0u)
            << note;
        EXPECT_NE(note.find(row.note_holds), std::string::npos) << note;
        // The first line break must be the last character, which proves both that the note is
        // ended by one and that it holds no other.
        EXPECT_EQ(note.find('\n'), note.size() - 1) << "one line: " << note;
    }
}

// On Windows the folder catalogue\ beside the program comes after the catalogue
// used last and before the working copy, which is made from starter-catalogue\.
// A portable copy looks in catalogue/ beside the program right after the folder
// argument, before the catalogue it used last, and makes no working catalogue in
// the user's profile, on every system.
TEST_F(CatalogueSearchTest, APortableCopyLooksBesideItselfFirstAndMakesNothingElsewhere) {
    using P = CataloguePlace;
    // The argument and the one used last are always handed to the search; the flags say only
    // whether a catalogue lies there. That is why Argument appears in each row's list, even where
    // the folder is missing.
    struct Row {
        const char* what;
        bool argument_holds, beside_holds, used_last_reads;
        std::optional<P> found;
        std::vector<P> looked_in;
    };
    const Row rows[] = {
        {"beside before the one used last",
         false,
         true,
         true,
         P::BesideProgram,
         {P::CurrentFolder, P::Argument, P::BesideProgram}},
        {"a folder argument first", true, true, true, P::Argument, {P::CurrentFolder, P::Argument}},
        {"then the one used last",
         false,
         false,
         true,
         P::UsedLast,
         {P::CurrentFolder, P::Argument, P::BesideProgram, P::UsedLast}},
        {"no working copy",
         false,
         false,
         false,
         std::nullopt,
         {P::CurrentFolder, P::Argument, P::BesideProgram, P::UsedLast}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(at(""));
        const fs::path program = at("usb/Corvatex");
        // Both kinds of starter are laid out, below usb/share and in the program's folder, so that
        // the absence of a working copy cannot be put down to the lack of something to copy.
        make_catalogue(cvx::installed_starter_catalogue(program), "starter");
        make_catalogue(cvx::windows_starter_catalogue(program), "starter");
        if (row.beside_holds) make_catalogue(cvx::windows_catalogue_beside_program(program), "beside");
        if (row.argument_holds) make_catalogue(at("named"), "named");
        if (row.used_last_reads) make_catalogue(at("last"), "last");
        fs::create_directories(at("current"));
        // Goes through catalogue_places with `portable` set, which takes the branch before the
        // system is told apart; the rows therefore hold on every system.
        const cvx::CatalogueSearch search =
            cvx::find_catalogue(cvx::catalogue_places(at("current"), at("named"), at("last"), program, true));
        std::vector<P> looked_in;
        for (const auto& candidate : search.looked_in) looked_in.push_back(candidate.place);
        EXPECT_EQ(looked_in, row.looked_in);
        ASSERT_EQ(search.found.has_value(), row.found.has_value());
        if (row.found) {
            // The search stops at the first place that holds a catalogue, so the one found is the
            // last one listed.
            EXPECT_EQ(search.looked_in.back().place, *row.found);
        }
        EXPECT_FALSE(search.made_working_copy);
        EXPECT_FALSE(fs::exists(at("data"))) << "nothing is made in the user's data folder";
    }
}

// corvatex-cli uses the same search without making anything: a working copy that
// does not exist is passed over.
TEST_F(CatalogueSearchTest, ASearchThatMayNotMakeTheWorkingCopyPassesItOver) {
    // The starter is there and the working copy is not, the layout in which a normal search makes
    // the copy. Only the flag set below keeps it from doing so.
    const SearchCase c = {"nothing made", E, N, N, N, C, false, false, {}, {}, false};
    lay_out(c);
    cvx::CataloguePlaces no_copy = places(c);
    no_copy.may_make_working_copy = false;
    const cvx::CatalogueSearch search = cvx::find_catalogue(no_copy);
    EXPECT_FALSE(search.found);
    ASSERT_FALSE(search.looked_in.empty());
    EXPECT_EQ(search.looked_in.back().place, CataloguePlace::WorkingCopy);
    // The bare reason, without the remark about a missing starter that
    // TheMessageNamesEveryFolderLookedInAndWhy expects: here a starter exists and is not the
    // cause.
    EXPECT_EQ(search.looked_in.back().passed_over_because, "does not exist");
    EXPECT_FALSE(fs::exists(at("data/corvatex/catalogue")));
}

TEST_F(CatalogueSearchTest, TheCatalogueBesideTheProgramComesBeforeTheWorkingCopy) {
    // No folder is named on the command line in these rows, so Argument is in none of the lists.
    struct Row {
        const char* what;
        bool used_last_reads;
        bool beside_holds;
        CataloguePlace found;
        std::vector<CataloguePlace> looked_in;
    };
    const Row rows[] = {
        {"an unpacked portable folder",
         false,
         true,
         CataloguePlace::BesideProgram,
         {CataloguePlace::CurrentFolder, CataloguePlace::UsedLast, CataloguePlace::BesideProgram}},
        {"the one used last first",
         true,
         true,
         CataloguePlace::UsedLast,
         {CataloguePlace::CurrentFolder, CataloguePlace::UsedLast}},
        {"an installed program: the working copy",
         false,
         false,
         CataloguePlace::WorkingCopy,
         {CataloguePlace::CurrentFolder, CataloguePlace::UsedLast, CataloguePlace::BesideProgram,
          CataloguePlace::WorkingCopy}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(at(""));
        const fs::path program = at("Program Files/Corvatex");
        make_catalogue(cvx::windows_starter_catalogue(program), "starter");
        if (row.beside_holds) make_catalogue(cvx::windows_catalogue_beside_program(program), "beside");
        if (row.used_last_reads) make_catalogue(at("last"), "last");
        fs::create_directories(at("current"));
        const fs::path working = cvx::windows_working_catalogue_folder(at("AppData/Local"));
        // The places are put together by hand and not by catalogue_places, so the Windows order is
        // tested on other systems too. `portable` stays false, which puts the one used last before
        // the folder beside the program.
        const cvx::CatalogueSearch search = cvx::find_catalogue(
            {at("current"), std::nullopt, at("last"), working, cvx::windows_starter_catalogue(program),
             cvx::windows_catalogue_beside_program(program)});
        std::vector<CataloguePlace> looked_in;
        for (const auto& candidate : search.looked_in) looked_in.push_back(candidate.place);
        EXPECT_EQ(looked_in, row.looked_in);
        ASSERT_TRUE(search.found);
        EXPECT_EQ(search.looked_in.back().place, row.found);
        // The working folder does not exist at the start of a row, so whenever it is the place
        // found, the search must have just made it.
        EXPECT_EQ(search.made_working_copy, row.found == CataloguePlace::WorkingCopy);
        if (row.found == CataloguePlace::WorkingCopy) {
            EXPECT_EQ(working, at("AppData/Local/Corvatex/catalogue"));
            // The copy must come from starter-catalogue in the program's folder, the only
            // catalogue on the disk in that row.
            EXPECT_EQ(tree(working), tree(cvx::windows_starter_catalogue(program)));
        }
    }
    // An empty path is not absolute, so an unset variable and a relative one take the same way
    // out.
    EXPECT_EQ(cvx::windows_working_catalogue_folder(fs::path()), fs::path()) << "LOCALAPPDATA unset";
    EXPECT_EQ(cvx::windows_working_catalogue_folder("relative"), fs::path()) << "LOCALAPPDATA relative";
}

// An absolute XDG_DATA_HOME wins over the home folder. Unset, empty and relative values all fall
// back to .local/share below it, and the rows try each of the three.
TEST(CatalogueFolders, WorkingCopyFollowsXdgDataHome) {
    struct Row {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Row rows[] = {
        {"/data", "/home/u", "/data/corvatex/catalogue"},
        {nullptr, "/home/u", "/home/u/.local/share/corvatex/catalogue"},
        {"", "/home/u", "/home/u/.local/share/corvatex/catalogue"},
        {"relative/data", "/home/u", "/home/u/.local/share/corvatex/catalogue"},
    };
    // The failure text prints "(unset)" for a null `xdg`, because a null character pointer must
    // not be written to a stream.
    for (const Row& row : rows)
        EXPECT_EQ(cvx::working_catalogue_folder(row.xdg, row.home), fs::path(row.expected))
            << (row.xdg ? row.xdg : "(unset)");
}

// Paths compare by their text, so a result that still held ".." would not be equal. The folders
// need not exist on the machine that runs the test.
TEST(CatalogueFolders, StarterCatalogueLiesBesideTheProgramsPrefix) {
    EXPECT_EQ(cvx::installed_starter_catalogue("/usr/bin"), fs::path("/usr/share/corvatex/catalogue"));
    EXPECT_EQ(cvx::installed_starter_catalogue("/opt/corvatex/bin"),
              fs::path("/opt/corvatex/share/corvatex/catalogue"));
}

}  // namespace
