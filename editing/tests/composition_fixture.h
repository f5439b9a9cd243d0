#pragma once
// The catalogue that the composition tests compose from: one or two parts per
// category in colours of their own, accessories with a small opaque square, folder
// names on disk in other letter cases, in a temporary folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/part_category.h"
#include "catalogue/part_region.h"
#include "editing/composition.h"
#include "editing/fill_lists.h"
#include "editing/memory_part_lists.h"
#include "skin/picture.h"
#include "test_support/picture_fixtures.h"
#include "test_support/temp_dir.h"

namespace cvx::test {

using Names = std::vector<std::string>;

inline constexpr QRgb kWhite = 0xffffffffu;

inline QRgb opaque(QRgb c) { return c | 0xff000000u; }

// A part picture of its category's part size in one colour, written as BMP data
// under its ".gif" name (GIF data for every third picture).
inline void put_part(const std::string& folder, const std::string& name, QSize size, QRgb colour) {
    std::filesystem::create_directories(folder);
    static int count = 0;
    const std::string path = folder + "/" + name + ".gif";
    if (++count % 3 == 0) {
        test::Paletted p{size.width(), size.height(), {colour}, {}};
        p.px.assign(static_cast<std::size_t>(size.width() * size.height()), 0);
        write_file(path, test::gif87a(p));
    } else {
        ASSERT_TRUE(save_bmp(solid(size.width(), size.height(), colour), path).ok());
    }
}

// An accessory: opaque (black alpha, `colour`) in the square at (at, at), 10 x 10.
inline void put_accessory(const std::string& folder, const std::string& name, QSize size, int at,
                          QRgb colour) {
    std::filesystem::create_directories(folder);
    QImage alpha = solid(size.width(), size.height(), 0xffffff);
    QImage picture = solid(size.width(), size.height(), 0xffffff);
    for (int y = at; y < at + 10; ++y)
        for (int x = at; x < at + 10; ++x) {
            alpha.setPixel(x, y, 0xff000000u);
            picture.setPixel(x, y, opaque(colour));
        }
    ASSERT_TRUE(save_bmp(alpha, folder + "/" + name + " alpha.gif").ok());
    ASSERT_TRUE(save_bmp(picture, folder + "/" + name + ".gif").ok());
}

inline void put_list(const std::string& folder, const Names& names) {
    std::string text;
    for (const auto& n : names) text += n + "\r\n";
    write_file(std::filesystem::path(folder) / "content.txt", text);
}

inline QSize part_size(PartCategory c) { return {part_region(c).part_width, part_region(c).part_height}; }

// Colours of the fixture catalogue's parts.
inline const std::map<std::string, QRgb> colours = {
    {"Face/red", 0xee1111},     {"Face/blue", 0x1111ee},     {"Jacket/black", 0x202020},
    {"Jacket/tan", 0xc8a070},   {"Pants/green", 0x11aa11},   {"Pants/grey", 0x777777},
    {"Pocket/green", 0x22cc22}, {"Shoes/navy", 0x000080},    {"Shoes/red", 0xaa0000},
    {"Hands/skin", 0xe0b090},   {"Hands/glove", 0x303030},   {"FaceAc/glasses", 0x00ff00},
    {"FaceAc/hat", 0x0000ff},   {"JacketAc/belt", 0x804000}, {"JacketAc/badge", 0xffd700},
};

// Where each accessory's opaque 10 x 10 square lies, from its anchor.
inline const std::map<std::string, int> kAccessoryAt = {
    {"glasses", 10}, {"hat", 30}, {"belt", 20}, {"badge", 40}};

// The fixture catalogue, in a temporary working folder. Folder names on disk are
// spelled in other cases for some categories; lookups ignore case.
class CompositionTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::map<PartCategory, std::string> folder_on_disk = {
            {PartCategory::Face, "face"},     {PartCategory::Jacket, "Jacket"},
            {PartCategory::Pants, "PANTS"},   {PartCategory::Pocket, "Pocket"},
            {PartCategory::Shoes, "Shoes"},   {PartCategory::Hands, "hands"},
            {PartCategory::FaceAc, "faceac"}, {PartCategory::JacketAc, "JacketAc"},
        };
        std::map<PartCategory, Names> lists;
        for (const auto& [key, colour] : colours) {
            const std::string folder = key.substr(0, key.find('/'));
            const std::string name = key.substr(key.find('/') + 1);
            PartCategory c{};
            for (PartCategory k : kAllCategories)
                if (folder == category_info(k).folder) c = k;
            const std::string disk = folder_on_disk.at(c);
            if (is_accessory(c))
                put_accessory(at(disk), name, part_size(base_of(c)), kAccessoryAt.at(name), colour);
            else
                put_part(at(disk), name, part_size(c), colour);
            lists[c].push_back(name);
        }
        for (const auto& [c, names] : lists) put_list(at(folder_on_disk.at(c)), names);
        ASSERT_TRUE(fill_lists(catalogue_, lists_).ok());
    }

    // Picks `name` in category c's list and runs draw_part, as a list's pick does.
    Status pick(PartCategory c, const std::string& name) {
        lists_.set_current_text(c, name);
        return draw_part(lists_, canvas_, c, pictures_);
    }

    // A file in the fixture's folder.
    std::string at(const std::string& name) const { return (dir_ / name).string(); }

    QRgb colour_of(const std::string& key) { return opaque(colours.at(key)); }

    // Every pixel of rectangle r has colour c.
    void expect_rect(PixelRect r, QRgb c) {
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x) ASSERT_EQ(canvas_.pixel(x, y), c) << x << "," << y;
    }

    TempDir dir_;
    const Catalogue catalogue_{dir_.path()};
    FilePictureSource pictures_{catalogue_};
    MemoryPartLists lists_;
    SkinCanvas canvas_{solid(256, 256, 0x5a5a5a)};
};

}  // namespace cvx::test
