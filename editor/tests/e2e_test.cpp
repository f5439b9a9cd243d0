// The built corvatex in a real X window (Xvfb, no window manager), in a copy of the
// starter catalogue: a jacket picked with the keyboard and saved through the file
// dialog gives the BMP that the core composes for the same picks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "catalogue/part_category.h"
#include "editing/composition.h"
#include "editing/fill_lists.h"
#include "editing/memory_part_lists.h"
#include "skin/picture.h"
#include "skin/picture_source.h"
#include "skin/skin_canvas.h"
#include "test_support/temp_dir.h"
#include "test_support/xvfb_session.h"

namespace {

namespace fs = std::filesystem;
using cvx::PartCategory;

TEST(EditorEndToEnd, AJacketPickedWithTheKeyboardIsSavedAsTheCoreComposesIt) {
    cvx::test::TempDir root;
    const fs::path work = root / "work";
    fs::create_directories(work);
    fs::copy(CVX_SAMPLE_CATALOGUE, work, fs::copy_options::recursive);
    const fs::path out = work / "saved skin.bmp";
    const cvx::Catalogue catalogue(work);

    // Which entry the arrow key reaches from the initial text "black".
    std::string key = "Down";
    std::string picked;
    {
        cvx::MemoryPartLists lists;
        ASSERT_TRUE(cvx::fill_lists(catalogue, lists).ok());
        const auto jackets = lists.entries(PartCategory::Jacket);
        ASSERT_GE(jackets.size(), 2u);
        const auto black = std::find(jackets.begin(), jackets.end(), "black");
        if (black == jackets.end()) {
            picked = jackets.front();
        } else if (black + 1 != jackets.end()) {
            picked = *(black + 1);
        } else {
            key = "Up";
            picked = *(black - 1);
        }
    }

    const cvx::test::RunResult run =
        cvx::test::run_under_xvfb({"bash", CVX_E2E_DRIVER, CVX_CORVATEX, work.string(), key, out.string()},
                                  root / "home", root / "log");
    ASSERT_EQ(run.exit_code, 0) << cvx::test::read_file(root / "log");

    const cvx::Result<QImage> saved = cvx::load_picture(out.string());
    ASSERT_TRUE(saved.ok()) << saved.message();

    cvx::MemoryPartLists lists;
    lists.set_current_text(PartCategory::Jacket, picked);
    cvx::SkinCanvas expected;
    cvx::FilePictureSource pictures(catalogue);
    ASSERT_TRUE(cvx::draw_part(lists, expected, cvx::PartCategory::Jacket, pictures).ok());
    EXPECT_EQ(saved.value(), expected.image()) << "picked " << picked;
    EXPECT_NE(saved.value(), cvx::SkinCanvas().image()) << "the pick changed the skin";
}

}  // namespace
