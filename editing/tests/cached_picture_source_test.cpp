/*
 * Checks that the cached picture source gives the same results as reading the files directly, with
 * fewer reads. Each test builds its own temporary folder, runs real drawing or loading code
 * through the cache, and compares files_read() with the number of distinct files involved.
 * Catalogue pictures are expected to stay cached with their failures, while skin files given by
 * path are kept only up to a limit, the least recently used going first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/part_category.h"
#include "editing/composition.h"
#include "editing/fill_lists.h"
#include "editing/memory_part_lists.h"
#include "editing/skin_file.h"
#include "skin/cached_picture_source.h"
#include "skin/picture.h"
#include "test_support/picture_fixtures.h"
#include "test_support/temp_dir.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;
using test::solid;
using test::TempDir;
using test::write_file;

// A small catalogue (folders in other letter cases) with one or two parts per
// category and an accessory for the face and the jacket.
void make_catalogue(const fs::path& root) {
    struct Part {
        const char* file;
        int width, height;
        QRgb colour;
    } parts[] = {
        {"face/normal.gif", 128, 128, 0xe0b090},          {"face/pale.gif", 128, 128, 0xf0d0c0},
        {"Jacket/black.gif", 128, 256, 0x202020},         {"PANTS/dark green.gif", 64, 128, 0x106010},
        {"Pocket/dark green.gif", 28, 28, 0x108010},      {"Shoes/dark blue.gif", 32, 72, 0x000060},
        {"Hands/normal.gif", 32, 72, 0xd0a080},           {"FaceAc/glasses.gif", 128, 128, 0xffffff},
        {"FaceAc/glasses alpha.gif", 128, 128, 0xffffff}, {"JacketAc/belt.gif", 128, 256, 0xffffff},
        {"JacketAc/belt alpha.gif", 128, 256, 0xffffff},
    };
    for (const Part& p : parts) {
        fs::create_directories((root / p.file).parent_path());
        QImage image = solid(p.width, p.height, p.colour);
        const bool alpha = std::string(p.file).find(" alpha") != std::string::npos;
        // rfind with position 0 is a starts-with test, so "Jacket/black.gif" does not match
        // "JacketAc". Accessories get a square 20 wide and 10 high at (20, 20): black in the alpha
        // picture, coloured in the other, white around it in both.
        if (std::string(p.file).rfind("FaceAc", 0) == 0 || std::string(p.file).rfind("JacketAc", 0) == 0)
            for (int y = 20; y < 30; ++y)
                for (int x = 20; x < 40; ++x) image.setPixel(x, y, alpha ? 0xff000000u : 0xff3366ccu);
        // This writes BMP data under a ".gif" name, so the tests also need pictures to be
        // recognised by content. A failed assertion leaves only this helper; the calling test goes
        // on.
        ASSERT_TRUE(save_bmp(image, (root / p.file).string()).ok());
    }
    // The folder spellings must match those in the table above, or on a case-sensitive file system
    // a list would not land beside its pictures.
    write_file(root / "face/content.txt", "normal\r\npale\r\n");
    write_file(root / "Jacket/content.txt", "black\r\n");
    write_file(root / "PANTS/content.txt", "dark green\r\n");
    write_file(root / "Pocket/content.txt", "dark green\r\n");
    write_file(root / "Shoes/content.txt", "dark blue\r\n");
    write_file(root / "Hands/content.txt", "normal\r\n");
    write_file(root / "FaceAc/content.txt", "glasses\r\n");
    write_file(root / "JacketAc/content.txt", "belt\r\n");
}

// Composes every category with both accessories, then the face again with the
// other face: the pass the editor's random skin runs, and one pick after it.
Status compose_all(const Catalogue& catalogue, PictureSource& pictures, SkinCanvas& canvas) {
    // Fresh lists on each call make repeated passes start from the same texts; only the canvas and
    // the picture source carry over.
    MemoryPartLists lists;
    if (Status s = fill_lists(catalogue, lists); !s) return s;
    lists.set_current_text(PartCategory::FaceAc, "glasses");
    lists.set_current_text(PartCategory::JacketAc, "belt");
    for (PartCategory c : kAllCategories)
        if (Status s = draw_part(lists, canvas, c, pictures); !s) return s;
    lists.set_current_text(PartCategory::Face, "pale");
    return draw_part(lists, canvas, PartCategory::Face, pictures);
}

TEST(CachedPictureSource, ComposesTheSamePixelsReadingEachPictureOnce) {
    TempDir dir;
    make_catalogue(dir.path());
    const Catalogue catalogue(dir.path());
    SkinCanvas from_files, from_cache;
    // The uncached source gives the reference image that the cached pass has to match.
    FilePictureSource files(catalogue);
    ASSERT_TRUE(compose_all(catalogue, files, from_files).ok());
    CachedPictureSource cache(catalogue);
    ASSERT_TRUE(compose_all(catalogue, cache, from_cache).ok());
    EXPECT_EQ(from_cache.image(), from_files.image());
    // Eleven distinct pictures, although the pass paints the face five times.
    EXPECT_EQ(cache.files_read(), 11);
    ASSERT_TRUE(compose_all(catalogue, cache, from_cache).ok());
    // The count is cumulative, so an unchanged 11 means the second pass opened no file.
    EXPECT_EQ(cache.files_read(), 11);
}

TEST(CachedPictureSource, KeepsWhatItReadFailuresIncluded) {
    TempDir dir;
    make_catalogue(dir.path());
    const Catalogue catalogue(dir.path());
    CachedPictureSource cache(catalogue);
    // The path has a backslash and a capital letter while the folder on disk is "face", so the
    // lookup must bridge both.
    const Result<QImage> first = cache.catalogue_picture("Face\\normal.gif");
    ASSERT_TRUE(first.ok()) << first.message();
    // The catalogue is taken as unchanging: a later change on disk is not seen.
    ASSERT_TRUE(save_bmp(solid(5, 5, 0x123456), (dir / "face/normal.gif").string()).ok());
    // A failed read would give a null image here, which cannot equal the first picture.
    EXPECT_EQ(cache.catalogue_picture("Face\\normal.gif").value_or(QImage()), first.value());
    // A new uncached source sees the 5 x 5 picture, which proves that the file did change and only
    // the cache holds the old one.
    EXPECT_EQ(FilePictureSource(catalogue).catalogue_picture("Face\\normal.gif").value_or(QImage()).size(),
              QSize(5, 5));

    const Result<QImage> missing = cache.catalogue_picture("Face\\gone.gif");
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.status().file(), "face/gone.gif");  // resolved, for messages
    EXPECT_EQ(missing.status().reason(), "file not found");
    // From here a readable picture exists under that name, so "file not found" can only be the
    // remembered failure.
    write_file(dir / "face/gone.gif", test::gif87a(test::pattern(4, 4, {0x00ff00})));
    EXPECT_EQ(cache.catalogue_picture("Face\\gone.gif").status().reason(), "file not found");
    // One read for normal.gif and one for the failed attempt at gone.gif; the separate
    // FilePictureSource does not count here.
    EXPECT_EQ(cache.files_read(), 2);
}

TEST(CachedPictureSource, KeepsOnlyTheSkinFilesUsedLast) {
    TempDir dir;
    const auto skin = [&](int i) { return (dir / ("skin" + std::to_string(i) + ".bmp")).string(); };
    // One more than the cache keeps, so reading them all pushes out exactly one, skin 0.
    const int count = static_cast<int>(CachedPictureSource::kFilesKept) + 1;
    for (int i = 0; i < count; ++i) ASSERT_TRUE(save_bmp(solid(2, 2, static_cast<QRgb>(i)), skin(i)).ok());
    CachedPictureSource cache(Catalogue(dir.path()));
    for (int i = 0; i < count; ++i) {
        const Result<QImage> read = cache.file_picture(skin(i));
        ASSERT_TRUE(read.ok()) << read.message();
        // The colour is the file's number, so a picture returned for the wrong path would show.
        // The alpha byte is added because the saved colour reads back as opaque.
        EXPECT_EQ(read.value().pixel(0, 0), 0xff000000u | static_cast<QRgb>(i));
    }
    EXPECT_EQ(cache.files_read(), count);
    // The newest are still kept; the oldest was let go and is read again.
    EXPECT_TRUE(cache.file_picture(skin(count - 1)).ok());
    // Skin 1 is the edge case, the oldest one that must still be there.
    EXPECT_TRUE(cache.file_picture(skin(1)).ok());
    EXPECT_EQ(cache.files_read(), count);
    EXPECT_TRUE(cache.file_picture(skin(0)).ok());
    EXPECT_EQ(cache.files_read(), count + 1);
    // A skin file that does not read is named as given.
    const std::string missing = (dir / "missing.bmp").string();
    // Unlike a catalogue picture, whose path is reported relative to the catalogue, this one keeps
    // the caller's full path.
    EXPECT_EQ(cache.file_picture(missing).status().file(), missing);
}

TEST(CachedPictureSource, LoadSkinThroughTheCacheSetsTheWholeCanvas) {
    TempDir dir;
    make_catalogue(dir.path());
    const Catalogue catalogue(dir.path());
    const std::string base = (dir / "base.bmp").string();
    QImage skin = solid(256, 256, 0x445566);
    // One odd pixel checks position as well as colour: a picture flipped top to bottom would have
    // it in row 45 (255 - 210).
    skin.setPixel(200, 210, 0xff010203u);
    ASSERT_TRUE(save_bmp(skin, base).ok());
    CachedPictureSource cache(catalogue);
    MemoryPartLists lists;
    ASSERT_TRUE(fill_lists(catalogue, lists).ok());
    SkinCanvas canvas;
    ASSERT_TRUE(load_skin(lists, canvas, base, cache).ok());
    EXPECT_EQ(canvas.pixel(200, 210), 0xff010203u);
    EXPECT_EQ(lists.current_text(PartCategory::Hands), kLoadedSkinText);
    EXPECT_FALSE(lists.accessory_lists_enabled());
    const std::string nothing = (dir / "nothing-here.bmp").string();
    const Status missing = load_skin(lists, canvas, nothing, cache);
    // load_skin hands on the status of the picture source unchanged, so the message names the path
    // it was given.
    EXPECT_EQ(missing.message(), "Cannot read \"" + nothing + "\": file not found");
}

}  // namespace
}  // namespace cvx
