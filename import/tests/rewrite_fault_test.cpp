// The import's two rewrites under faults, through the shared harness: the list
// rewrite (append_part_name) and the part picture with its list line (a row of
// import_selected_parts). Writes fail part-way at many file-size limits, the disk
// is full, the process is killed at many points. A reported failure leaves the
// catalogue exactly as it was; a kill leaves every file whole, as it was or as
// the import leaves it, never cut or empty.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "catalogue/list_file.h"
#include "import/part_import.h"
#include "import_fixture.h"
#include "test_support/rewrite_faults.h"
#include "test_support/temp_dir.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;
using test::FileSizeLimit;
using test::position_coded;
using test::TempCatalogue;

std::string numbered_list(int count) {
    std::string list;
    for (int i = 0; i < count; ++i) list += "part number " + std::to_string(i) + "\r\n";
    return list;
}

// A catalogue whose face list holds `entries` numbered lines.
std::function<void(const fs::path&)> catalogue_with_face_list(int entries) {
    return [entries](const fs::path& root) {
        test::write_catalogue(root, {"normal", "red"});
        std::ofstream(root / "Face/content.txt", std::ios::binary | std::ios::trunc)
            << numbered_list(entries);
    };
}

ImportRows face_row(const std::string& name) {
    ImportRows rows;
    rows[0] = {true, name};
    return rows;
}

std::vector<test::RewriteCase> rewrite_cases() {
    return {
        {"list rewrite", catalogue_with_face_list(5000),
         [](const fs::path& root) {
             return append_part_name(Catalogue(root), "face\\content.txt", "new part").ok();
         }},
        {"part picture and its list line", catalogue_with_face_list(5000),
         [](const fs::path& root) {
             return import_selected_parts(Catalogue(root), position_coded(256, 256), face_row("cut"))
                        .outcome == ImportResult::Outcome::Done;
         }},
        // The longest name the checks accept: its picture's name is at the
        // file-name limit.
        {"part picture at the file-name limit", catalogue_with_face_list(300),
         [](const fs::path& root) {
             return import_selected_parts(Catalogue(root), position_coded(256, 256),
                                          face_row(std::string(251, 'n')))
                        .outcome == ImportResult::Outcome::Done;
         }},
    };
}

TEST(ImportRewriteFaults, FileSizeLimitAtManySizes) {
    for (const test::RewriteCase& c : rewrite_cases())
        test::expect_file_size_limits_fail_cleanly(c, {0.0001, 0.01, 0.2, 0.4, 0.5, 0.6, 0.8, 0.95, 0.999});
}

TEST(ImportRewriteFaults, FullDisk) {
    for (const test::RewriteCase& c : rewrite_cases())
        if (!test::expect_full_disk_fails_cleanly(c)) GTEST_SKIP() << "this process may not mount a tmpfs";
}

TEST(ImportRewriteFaults, KilledAtManyPoints) {
    // The kill keyed to the complete temporary file lands while it is synced to the
    // disk, before it takes the list's place: at least that one comes early enough.
    for (const test::RewriteCase& c : rewrite_cases())
        EXPECT_GE(test::expect_kills_leave_whole_files(c, {0.0, 0.5, 1.0}, {0, 500, 2000}), 1) << c.name;
    // A list large enough that kills keyed to its temporary file land before it
    // takes the list's place.
    const test::RewriteCase large{
        "large list rewrite", catalogue_with_face_list(150000),  // about 3 MB
        [](const fs::path& root) {
            return append_part_name(Catalogue(root), "face\\content.txt", "new part").ok();
        }};
    EXPECT_GE(test::expect_kills_leave_whole_files(large, {0.0, 0.3, 0.6, 0.9, 1.0}, {0, 5000, 20000, 50000}),
              2);
}

// What a failed rewrite reports: the file and a reason.
TEST(ListRewriteFault, WriteFailingAtManySizesNamesTheListFile) {
    TempCatalogue cat;
    const std::string before = numbered_list(300);  // about 5 KB
    cat.write("Face/content.txt", before);
    const std::string after = before + "new part\r\n";
    std::vector<long> limits = {1, 2, 13, 14, 15, 100};
    for (std::size_t f = 1; f < 24; ++f) limits.push_back(static_cast<long>(after.size() * f / 24));
    limits.push_back(static_cast<long>(after.size()) - 2);
    limits.push_back(static_cast<long>(after.size()) - 1);
    for (long limit : limits) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        Status s;
        {
            FileSizeLimit l(limit);
            s = append_part_name(cat.catalogue(), "face\\content.txt", "new part");
        }
        EXPECT_FALSE(s.ok());
        EXPECT_NE(s.file().find("Face/content.txt"), std::string::npos) << s.file();
        EXPECT_FALSE(s.reason().empty());
        EXPECT_EQ(cat.read("Face/content.txt"), before);
        EXPECT_EQ(test::list_names(cat.root() / "Face"), (std::set<std::string>{"content.txt"}));
    }
    Status s;
    {
        FileSizeLimit l(static_cast<long>(after.size()));
        s = append_part_name(cat.catalogue(), "face\\content.txt", "new part");
    }
    EXPECT_TRUE(s.ok()) << s.message();
    EXPECT_EQ(cat.read("Face/content.txt"), after);
}

// The whole import with the limit at many sizes across the part picture (a
// 49206-byte BMP) and the list (larger): the row is imported completely (picture
// and list line) exactly when both fit; otherwise its list stays as it was, no new
// picture is left behind, and the message names the file that could not be written.
TEST(ListRewriteFault, ImportAtManyFileSizeLimitsIsAllOrNothing) {
    const std::string list = numbered_list(5000);  // about 88 KB
    const std::string new_list = list + "cut\r\n";
    const long picture_size = 54 + 128 * 128 * 3;
    const long needed = std::max(picture_size, static_cast<long>(new_list.size()));
    for (long limit : {1000L, 20000L, picture_size - 1, picture_size, 60000L, 80000L, needed - 1, needed}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        TempCatalogue cat;
        cat.write("Face/content.txt", list);
        ImportResult r;
        {
            FileSizeLimit l(limit);
            r = import_selected_parts(cat.catalogue(), position_coded(256, 256), face_row("cut"));
        }
        if (limit >= needed) {
            EXPECT_EQ(r.outcome, ImportResult::Outcome::Done) << r.message;
            EXPECT_EQ(r.imported, 1);
            EXPECT_EQ(cat.read("Face/content.txt"), new_list);
            EXPECT_EQ(static_cast<long>(cat.read("Face/cut.gif").size()), picture_size);
            EXPECT_EQ(test::list_names(cat.root() / "Face"),
                      (std::set<std::string>{"content.txt", "cut.gif"}));
        } else {
            EXPECT_EQ(r.outcome, ImportResult::Outcome::WriteFailed);
            EXPECT_EQ(r.imported, 0);
            const char* file = limit < picture_size ? "Face/cut.gif" : "Face/content.txt";
            EXPECT_NE(r.message.find(file), std::string::npos) << r.message;
            EXPECT_EQ(cat.read("Face/content.txt"), list);
            EXPECT_EQ(test::list_names(cat.root() / "Face"), (std::set<std::string>{"content.txt"}));
        }
    }
}

}  // namespace
}  // namespace cvx
