// "Load skin" into the lists and the canvas, and "Save skin" on the file system:
// where the skin lands (a name at the file-name limit, through a symbolic link, a
// link leading nowhere), what is refused, and the save under faults: writes failing
// at many file-size limits, a full disk, a kill at many points. The previous skin
// is never cut short or lost.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "composition_fixture.h"
#include "editing/skin_file.h"
#include "skin/picture.h"
#include "test_support/rewrite_faults.h"
#include "test_support/temp_dir.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;
using test::CompositionTest;
using test::kWhite;
using test::opaque;
using test::part_size;

using test::put_part;
using test::read_file;
using test::TempDir;
using test::write_file;

// A canvas whose every pixel tells where it lies.
SkinCanvas coded_canvas() {
    QImage image(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) image.setPixel(x, y, qRgb(x, y, (x * 7 + y * 13) & 0xff));
    return SkinCanvas(image);
}

bool saved_skin_is(const fs::path& path, const SkinCanvas& canvas) {
    const Result<QImage> back = load_picture(path.string());
    return back.ok() && back.value() == canvas.image();
}

TEST(SaveSkin, LandsWhereTheNameLeads) {
    const SkinCanvas canvas = coded_canvas();
    struct Case {
        const char* name;
        std::function<std::string(const fs::path& dir)> make;  // returns the name given to "Save skin"
        const char* written;                                   // the file holding the skin afterwards
    };
    const long longest = ::pathconf(fs::temp_directory_path().c_str(), _PC_NAME_MAX);
    const std::string long_name = std::string(static_cast<std::size_t>(longest - 4), 's') + ".bmp";
    const Case cases[] = {
        {"a name at the file-name limit, new", [&](const fs::path&) { return long_name; }, long_name.c_str()},
        {"a name at the file-name limit, replaced",
         [&](const fs::path& d) {
             write_file(d / long_name, "older skin");
             return long_name;
         },
         long_name.c_str()},
        {"a symbolic link to a skin in another folder",
         [](const fs::path& d) {
             write_file(d / "store/skin.bmp", "older skin");
             fs::create_symlink("store/skin.bmp", d / "skin.bmp");
             return std::string("skin.bmp");
         },
         "store/skin.bmp"},
        {"a symbolic link leading nowhere",
         [](const fs::path& d) {
             fs::create_directory(d / "store");
             fs::create_symlink("store/new.bmp", d / "skin.bmp");
             return std::string("skin.bmp");
         },
         "store/new.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::string name = c.make(dir.path());
        auto expected = test::file_tree(dir.path());
        ASSERT_TRUE(save_skin(canvas, (dir / name).string()).ok());
        EXPECT_TRUE(saved_skin_is(dir / c.written, canvas));
        expected[c.written] = read_file(dir / c.written);
        EXPECT_EQ(test::file_tree(dir.path()), expected) << "the link stays, nothing else is written";
    }
}

TEST(SaveSkin, RefusedTargetsAreNamedAndKeptAsTheyWere) {
    const SkinCanvas canvas = coded_canvas();
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir)> make;
        const char* target;
        const char* reason;
    };
    const Case cases[] = {
        {"a read-only skin",
         [](const fs::path& d) {
             write_file(d / "skin.bmp", "older skin");
             fs::permissions(d / "skin.bmp", fs::perms(0444));
         },
         "skin.bmp", "permission denied"},
        {"a folder", [](const fs::path& d) { fs::create_directory(d / "skin.bmp"); }, "skin.bmp",
         "is a folder"},
        {"a missing folder", [](const fs::path&) {}, "Nowhere/skin.bmp", "folder not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        c.make(dir.path());
        const auto before = test::file_tree(dir.path());
        const Status s = save_skin(canvas, (dir / c.target).string());
        EXPECT_FALSE(s.ok());
        EXPECT_EQ(s.file(), (dir / c.target).string());
        EXPECT_EQ(s.reason(), c.reason);
        EXPECT_EQ(test::file_tree(dir.path()), before);
    }
}

// The save under faults, over an older skin, through a symbolic link, and as a
// new file.
std::vector<test::RewriteCase> save_cases() {
    const auto save = [](const fs::path& root) {
        return save_skin(coded_canvas(), (root / "skins/skin.bmp").string()).ok();
    };
    return {
        {"over an older skin",
         [](const fs::path& root) { write_file(root / "skins/skin.bmp", std::string(70000, 'o')); }, save},
        {"through a symbolic link",
         [](const fs::path& root) {
             write_file(root / "store/skin.bmp", std::string(70000, 'o'));
             fs::create_directory(root / "skins");
             fs::create_symlink("../store/skin.bmp", root / "skins/skin.bmp");
         },
         save},
        {"as a new file", [](const fs::path& root) { fs::create_directory(root / "skins"); }, save},
    };
}

TEST(SaveSkinFaults, FileSizeLimitAtManySizes) {
    for (const test::RewriteCase& c : save_cases())
        test::expect_file_size_limits_fail_cleanly(c, {0.001, 0.1, 0.25, 0.5, 0.75, 0.9, 0.999});
}

TEST(SaveSkinFaults, FullDisk) {
    for (const test::RewriteCase& c : save_cases())
        if (!test::expect_full_disk_fails_cleanly(c)) GTEST_SKIP() << "this process may not mount a tmpfs";
}

TEST(SaveSkinFaults, KilledAtManyPoints) {
    for (const test::RewriteCase& c : save_cases()) {
        // The kill keyed to the complete temporary file lands while it is synced to
        // the disk, before it takes the skin's place.
        const int killed = test::expect_kills_leave_whole_files(c, {0.0, 0.3, 0.7, 1.0}, {0, 100, 500, 2000});
        EXPECT_GE(killed, 1) << c.name;
    }
}

TEST_F(CompositionTest, LoadAndSaveSkin) {
    const test::Paletted big = test::pattern(300, 260, {0x123456, 0x654321, 0xabcdef, 0x0f0f0f});
    ASSERT_TRUE(save_bmp(big.rgb(), at("big.bmp")).ok());
    ASSERT_TRUE(load_skin(lists_, canvas_, at("big.bmp"), pictures_).ok());
    EXPECT_EQ(canvas_.image(), big.rgb().copy(0, 0, 256, 256));
    ASSERT_TRUE(pick(PartCategory::Pants, "green").ok());
    const QImage composed = canvas_.image();
    ASSERT_TRUE(save_skin(canvas_, at("saved")).ok());  // no extension is added
    EXPECT_TRUE(std::filesystem::is_regular_file(at("saved")));
    const Result<QImage> back = load_picture(at("saved"));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value(), composed);
    EXPECT_EQ(lists_.current_text(PartCategory::Pants), "green");  // saving changes nothing

    // A load that fails changes nothing at all.
    write_file(at("notes.txt"), "not a picture");
    for (const char* name : {"notes.txt", "missing.bmp", "Nowhere/x.bmp"}) {
        const std::string path = at(name);
        MemoryPartLists before = lists_;
        const Status s = load_skin(lists_, canvas_, path, pictures_);
        EXPECT_FALSE(s.ok()) << path;
        EXPECT_EQ(s.file(), path);
        EXPECT_EQ(canvas_.image(), composed);
        for (PartCategory c : kAllCategories) EXPECT_EQ(lists_.current_text(c), before.current_text(c));
        EXPECT_EQ(lists_.accessory_lists_enabled(), before.accessory_lists_enabled());
    }
    EXPECT_FALSE(save_skin(canvas_, at("Nowhere/skin.bmp")).ok());
}

}  // namespace
}  // namespace cvx
