// corvatex.exe under Wine in real X windows (Xvfb): started from a folder
// without a catalogue, beside an unpacked starter catalogue, it shows the
// built-in default skin; Ctrl+R changes the preview and Ctrl+S into a typed name
// writes exactly the preview's pixels; with no catalogue anywhere it shows its
// start-up message and ends.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <optional>
#include <string>

#include "skin/skin_canvas.h"
#include "test_support/temp_dir.h"
#include "xvfb_session.h"

namespace cvx::test {
namespace {

namespace fs = std::filesystem;

struct Placement {
    int x = 0, y = 0;
};

// Compares colours only: the mask 0xFFFFFF drops the alpha byte, which says nothing about what is
// seen. The caller must keep the whole block inside the screen, as no bounds are checked here. An
// empty skin matches anywhere.
bool same_block(const QImage& screen, const QImage& skin, int x0, int y0) {
    for (int y = 0; y < skin.height(); ++y)
        for (int x = 0; x < skin.width(); ++x)
            if ((screen.pixel(x0 + x, y0 + y) & 0xFFFFFF) != (skin.pixel(x, y) & 0xFFFFFF)) return false;
    return true;
}

// Where the screen shows `skin` pixel for pixel, if anywhere.
std::optional<Placement> find_on_screen(const QImage& screen, const QImage& skin) {
    // Testing the top-left pixel first skips the full comparison wherever that colour is absent.
    const QRgb first = skin.pixel(0, 0) & 0xFFFFFF;
    // The bounds keep the block on the screen; a skin larger than the screen gives no rounds and
    // so nullopt. Rows are scanned from the top, so the uppermost match wins, then the leftmost.
    for (int y = 0; y + skin.height() <= screen.height(); ++y)
        for (int x = 0; x + skin.width() <= screen.width(); ++x)
            if ((screen.pixel(x, y) & 0xFFFFFF) == first && same_block(screen, skin, x, y))
                return Placement{x, y};
    return std::nullopt;
}

// The driver script takes its arguments by position, so their order here must agree with the
// script. Its log goes into out, where log_of picks it up.
RunResult run_scenario(const std::string& scenario, const fs::path& program, const fs::path& workdir,
                       const fs::path& out, const TempDir& home) {
    return run_under_xvfb({"bash", CVX_EDITOR_WINE_DRIVER, scenario, CVX_WINE_X11_PREFIX, program.string(),
                           workdir.string(), out.string()},
                          home.path(), out / "driver.log", {}, "1280x1024x24");
}

// Skips a log that cannot be opened, so a run that broke off before corvatex.log existed still
// reports driver.log.
std::string log_of(const fs::path& out) {
    std::string text;
    for (const char* name : {"driver.log", "corvatex.log"}) {
        std::FILE* f = std::fopen((out / name).c_str(), "rb");
        if (!f) continue;
        char buffer[4096];
        std::size_t n;
        text += std::string("--- ") + name + "\n";
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

TEST(CorvatexUnderWine, StartsBesideItsCatalogueAndSavesWhatThePreviewShows) {
    TempDir dir, home;
    const fs::path program_folder = dir / "Corvatex";
    fs::create_directories(program_folder);
    fs::copy_file(fs::path(CVX_WINDOWS_BIN_DIR) / "corvatex.exe", program_folder / "corvatex.exe");
    fs::copy(CVX_SAMPLE_CATALOGUE, program_folder / "catalogue", fs::copy_options::recursive);
    // The working folder holds no catalogue, so the program has to find the one beside its exe.
    const fs::path workdir = dir / "elsewhere";
    const fs::path out = dir / "out";
    fs::create_directories(workdir);
    fs::create_directories(out);

    const RunResult run = run_scenario("main", program_folder / "corvatex.exe", workdir, out, home);
    ASSERT_EQ(run.exit_code, 0) << log_of(out);

    const QImage& skin = default_skin();
    const QImage main_screen(QString::fromStdString((out / "main.png").string()));
    ASSERT_FALSE(main_screen.isNull());
    const std::optional<Placement> preview = find_on_screen(main_screen, skin);
    ASSERT_TRUE(preview) << "the default skin is nowhere on the screen";

    const QImage random_screen(QString::fromStdString((out / "random.png").string()));
    ASSERT_FALSE(random_screen.isNull());
    // Looks at the spot found in main.png, so this relies on the window staying in place between
    // the two screenshots.
    EXPECT_FALSE(same_block(random_screen, skin, preview->x, preview->y)) << "Ctrl+R left the default skin";

    const QImage saved(QString::fromStdString((workdir / "saved.bmp").string()));
    // A file that fails to load gives a 0x0 image, for which same_block returns true without
    // comparing a pixel, so the size is asserted first.
    ASSERT_EQ(saved.size(), QSize(256, 256));
    EXPECT_TRUE(
        same_block(random_screen, saved.convertToFormat(QImage::Format_RGB32), preview->x, preview->y))
        << "the saved skin is not what the preview shows";
}

TEST(CorvatexUnderWine, WithNoCatalogueAnywhereShowsItsStartUpMessageAndEnds) {
    TempDir dir, home;
    const fs::path program_folder = dir / "alone";
    fs::create_directories(program_folder);
    fs::copy_file(fs::path(CVX_WINDOWS_BIN_DIR) / "corvatex.exe", program_folder / "corvatex.exe");
    const fs::path workdir = dir / "elsewhere";
    const fs::path out = dir / "out";
    fs::create_directories(workdir);
    fs::create_directories(out);

    const RunResult run = run_scenario("nocatalogue", program_folder / "corvatex.exe", workdir, out, home);
    // This is the driver's exit code; the program's own is read from the file exit-code below.
    ASSERT_EQ(run.exit_code, 0) << log_of(out);
    std::FILE* f = std::fopen((out / "exit-code").c_str(), "r");
    ASSERT_NE(f, nullptr);
    int code = -1;
    // The initial -1 would pass the non-zero check below, so a file without a number has to be
    // caught here.
    EXPECT_EQ(std::fscanf(f, "%d", &code), 1);
    std::fclose(f);
    EXPECT_NE(code, 0) << "the program ended as if it had worked";
}

}  // namespace
}  // namespace cvx::test
