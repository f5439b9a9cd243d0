// The built corvatex in real X windows under Xvfb, on the bare X server and under a
// window manager (openbox), driven by real_window.sh as a person would: what the
// user sees of the file dialog's completion list, of the frames of the splash and
// about windows, of the main window while the about window is open, and of the
// splash picture.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "skin/picture.h"
#include "skin/skin_canvas.h"
#include "test_support/temp_dir.h"
#include "test_support/xvfb_session.h"

namespace {

namespace fs = std::filesystem;

enum class WindowManager { None, Openbox };

std::string label(WindowManager m) { return m == WindowManager::None ? "bare" : "openbox"; }
void PrintTo(WindowManager m, std::ostream* os) { *os << label(m); }

// One run of real_window.sh: its exit status and the folder it recorded into.
struct ScenarioRun {
    int status = -1;
    fs::path out;
    std::string log() const { return cvx::test::read_file(out / "log"); }
};

// A working folder with the starter catalogue, and runs of real_window.sh on it in a
// fresh Xvfb display, with home and settings folders of their own beside it.
class ScenarioFolder {
protected:
    void make_work_folder() {
        fs::create_directories(work());
        fs::copy(CVX_SAMPLE_CATALOGUE, work(), fs::copy_options::recursive);
        // A skin in the working folder for the open dialog to offer.
        ASSERT_TRUE(cvx::save_bmp(cvx::SkinCanvas().image(), (work() / "bg24.bmp").string()).ok());
    }

    fs::path work() const { return root_ / "work"; }
    fs::path home() const { return root_ / "home"; }

    // Runs `scenario` with `environment` added, on an X screen of `screen`.
    ScenarioRun run_scenario(const std::string& scenario,
                             std::vector<std::pair<std::string, std::string>> environment = {},
                             const std::string& screen = "1024x768x24") {
        ScenarioRun r;
        r.out = root_ / scenario;
        fs::create_directories(r.out);
        environment.emplace_back("DRAG_SOURCE", CVX_DRAG_SOURCE);
        r.status = cvx::test::run_under_xvfb({"bash", CVX_REAL_WINDOW_DRIVER, scenario, CVX_CORVATEX,
                                              work().string(), r.out.string()},
                                             home(), r.out / "log", std::move(environment), screen)
                       .exit_code;
        return r;
    }

    cvx::test::TempDir root_;
};

class RealWindows : public ::testing::TestWithParam<WindowManager>, protected ScenarioFolder {
protected:
    void SetUp() override { make_work_folder(); }

    ScenarioRun run(const std::string& scenario) {
        return run_scenario(scenario,
                            {{"WINDOW_MANAGER", GetParam() == WindowManager::Openbox ? "openbox" : ""}});
    }
};

// The Motif frame hints of a window as xprop prints them, and the frame extents
// (left, right, top, bottom) a window manager gives it.
struct Frame {
    std::vector<unsigned long> hints;    // flags, functions, decorations, ...
    std::vector<unsigned long> extents;  // empty without a window manager
};

std::vector<unsigned long> numbers_after(const std::string& text, const std::string& property) {
    std::vector<unsigned long> values;
    const std::regex line(property + R"([^=]*=\s*([0-9a-fx, ]+))");
    std::smatch m;
    if (!std::regex_search(text, m, line)) return values;
    std::stringstream list(m[1].str());
    std::string item;
    while (std::getline(list, item, ',')) values.push_back(std::stoul(item, nullptr, 0));
    return values;
}

Frame read_frame(const fs::path& file) {
    const std::string text = cvx::test::read_file(file);
    return {numbers_after(text, "_MOTIF_WM_HINTS"), numbers_after(text, "_NET_FRAME_EXTENTS")};
}

// A fixed frame without title bar and title-bar buttons: the hints ask for the
// border and nothing else that is drawn, and offer no closing, minimising or
// maximising; a window manager then draws a frame that is as thick at the top as
// at the bottom.
void expect_frame_without_title(const Frame& frame, WindowManager manager) {
    constexpr unsigned long kFunctionsField = 1, kDecorationsField = 2;
    constexpr unsigned long kBorder = 2, kTitle = 8, kMenu = 16, kMinimizeButton = 32, kMaximizeButton = 64;
    constexpr unsigned long kMinimize = 8, kMaximize = 16, kClose = 32;
    ASSERT_EQ(frame.hints.size(), 5u) << "no _MOTIF_WM_HINTS";
    const unsigned long fields = frame.hints[0], functions = frame.hints[1], decorations = frame.hints[2];
    EXPECT_TRUE(fields & kDecorationsField);
    EXPECT_TRUE(decorations & kBorder) << "a frame";
    EXPECT_FALSE(decorations & (kTitle | kMenu | kMinimizeButton | kMaximizeButton))
        << "no title bar and no buttons";
    EXPECT_TRUE(fields & kFunctionsField);
    EXPECT_FALSE(functions & (kMinimize | kMaximize | kClose)) << "nothing to close it from the frame";
    if (manager == WindowManager::Openbox) {
        ASSERT_EQ(frame.extents.size(), 4u) << "no _NET_FRAME_EXTENTS";
        for (unsigned long e : frame.extents) EXPECT_GT(e, 0u) << "a frame on every side";
        EXPECT_EQ(frame.extents[2], frame.extents[3]) << "no title bar on top";
    }
}

struct Rect {
    int x, y, w, h;
    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// Pixels of `a` and `b` (the same size) that differ outside the rectangles `skip`.
int differing_pixels(const QImage& a, const QImage& b, const std::vector<Rect>& skip) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            bool skipped = false;
            for (const Rect& r : skip) skipped = skipped || r.contains(x, y);
            if (!skipped && a.pixel(x, y) != b.pixel(x, y)) ++n;
        }
    return n;
}

// The largest difference of one colour channel between neighbouring pixels of `r`.
int sharpest_edge(const QImage& image, const Rect& r) {
    int sharpest = 0;
    auto diff = [](QRgb p, QRgb q) {
        return std::max(
            {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
    };
    for (int y = r.y; y < r.y + r.h - 1; ++y)
        for (int x = r.x; x < r.x + r.w - 1; ++x) {
            const QRgb p = image.pixel(x, y);
            sharpest = std::max({sharpest, diff(p, image.pixel(x + 1, y)), diff(p, image.pixel(x, y + 1))});
        }
    return sharpest;
}

// With the open dialog's name completion showing the typed file's name, Return
// opens the file; the completion list must go with the dialog, or it stays over the
// main window's buttons and takes the click meant for "Save skin".
TEST_P(RealWindows, TheCompletionListGoesWithTheOpenDialog) {
    const ScenarioRun r = run("completion");
    EXPECT_EQ(r.status, 0) << r.log();
}

TEST_P(RealWindows, WhatTheSplashAboutAndBlockedMainWindowShow) {
    const ScenarioRun r = run("look");
    ASSERT_EQ(r.status, 0) << r.log();

    {
        SCOPED_TRACE("the splash and the about window have a frame without a title bar");
        expect_frame_without_title(read_frame(r.out / "splash.hints"), GetParam());
        expect_frame_without_title(read_frame(r.out / "about.hints"), GetParam());
    }

    const QImage before(QString::fromStdString((r.out / "main-before.png").string()));
    const QImage during(QString::fromStdString((r.out / "main-during.png").string()));
    const QImage after(QString::fromStdString((r.out / "main-after.png").string()));
    ASSERT_EQ(before.size(), QSize(454, 420));
    ASSERT_EQ(during.size(), before.size());
    ASSERT_EQ(after.size(), before.size());
    // The face list has the keyboard focus: its focus frame shows only while its
    // window is the active one, and its text cursor blinks.
    const Rect face_list{8 + 16, 8 + 40, 113, 21};
    {
        SCOPED_TRACE("while the about window is open, the main window is drawn as before");
        Rect about{};
        std::istringstream(cvx::test::read_file(r.out / "about.geometry")) >> about.x >> about.y >> about.w >>
            about.h;
        EXPECT_GE(about.w, 299);
        EXPECT_EQ(differing_pixels(before, during, {about, face_list}), 0);
        EXPECT_GT(differing_pixels(before, during, {}), 0) << "the about window shows over it";
    }
    {
        SCOPED_TRACE("a click on \"Generate random\" while the about window was open did nothing");
        EXPECT_EQ(differing_pixels(before, after, {face_list}), 0);
    }
    {
        SCOPED_TRACE("the splash shows its picture and no progress bar");
        const QImage splash(QString::fromStdString((r.out / "splash.png").string()));
        ASSERT_EQ(splash.size(), QSize(454, 342));
        const cvx::Result<QImage> picture = cvx::load_picture(CVX_SPLASH_PICTURE);
        ASSERT_TRUE(picture.ok()) << picture.message();
        const QImage shown = splash.copy(0, 0, 454, 341).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(differing_pixels(shown, picture.value().copy(0, 0, 454, 341), {}), 0);
        // Under the text, left of the skin picture, lies the background gradient
        // alone: no edge sharper than its dithering (a bar's edges are far sharper).
        EXPECT_LT(sharpest_edge(shown, {0, 262, 249, 79}), 48);
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, RealWindows,
                         ::testing::Values(WindowManager::None, WindowManager::Openbox),
                         [](const auto& info) { return label(info.param); });

}  // namespace

namespace {

// Undo and redo, the clipboard, drops, the zoom window and high-DPI screens, in
// real windows on the bare X server, driven with xdotool and xclip.
// Whether `a` and `b` have the same size and pixels; says where they differ first.
::testing::AssertionResult same_pixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return ::testing::AssertionFailure()
               << "sizes " << a.width() << "x" << a.height() << " and " << b.width() << "x" << b.height();
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xffffff) != (b.pixel(x, y) & 0xffffff))
                return ::testing::AssertionFailure()
                       << differing_pixels(a, b, {}) << " pixels differ, first at " << x << ", " << y << ": "
                       << std::hex << a.pixel(x, y) << " and " << b.pixel(x, y);
    return ::testing::AssertionSuccess();
}

class RealWindowFeatures : public ::testing::Test, protected ScenarioFolder {
protected:
    void SetUp() override {
        make_work_folder();
        paste_ = pattern({300, 280}, 3);
        drop_ = pattern({256, 256}, 8);
        ASSERT_TRUE(paste_.save(QString::fromStdString((work() / "paste.png").string()), "PNG"));
        ASSERT_TRUE(cvx::save_bmp(drop_, (work() / "drop.bmp").string()).ok());
    }

    static QImage pattern(QSize size, int seed) {
        QImage image(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(
                    x, y,
                    qRgb((x * 3 + seed * 40) & 255, (y * 5 + seed) & 255, ((x / 8) ^ (y / 8)) * 16 & 255));
        return image;
    }
    QImage shot(const ScenarioRun& r, const char* name) const {
        return QImage(QString::fromStdString((r.out / name).string())).convertToFormat(QImage::Format_RGB32);
    }
    // The 256 x 256 pixels inside the preview's border, in the main window's client area.
    static QImage preview(const QImage& main) { return main.copy(176 + 8 + 1, 8 + 16 + 1, 256, 256); }
    static QImage enlarged(const QImage& image, int factor) {
        return image.scaled(image.width() * factor, image.height() * factor, Qt::IgnoreAspectRatio,
                            Qt::FastTransformation);
    }

    QImage paste_, drop_;
};

TEST_F(RealWindowFeatures, UndoAndRedoWithTheKeys) {
    const ScenarioRun r = run_scenario("undo");
    ASSERT_EQ(r.status, 0) << r.log();
    const QImage before = preview(shot(r, "before.png")), picked = preview(shot(r, "picked.png"));
    EXPECT_TRUE(same_pixels(before, cvx::SkinCanvas().image()));
    EXPECT_FALSE(picked == before) << "Down in the face list picked a face";
    EXPECT_TRUE(same_pixels(preview(shot(r, "undone.png")), before)) << "Ctrl+Z";
    EXPECT_TRUE(same_pixels(preview(shot(r, "redone.png")), picked)) << "Ctrl+Shift+Z";
    EXPECT_TRUE(same_pixels(preview(shot(r, "redone-y.png")), picked)) << "Ctrl+Z, then Ctrl+Y";
}

TEST_F(RealWindowFeatures, CopyAndPasteThroughTheClipboard) {
    const ScenarioRun r = run_scenario("clipboard");
    ASSERT_EQ(r.status, 0) << r.log();
    EXPECT_TRUE(same_pixels(shot(r, "copied.png"), cvx::SkinCanvas().image())) << "Ctrl+C copied the skin";
    const QImage pasted = preview(shot(r, "pasted.png"));
    EXPECT_TRUE(same_pixels(pasted, paste_.copy(0, 0, 256, 256))) << "Ctrl+V loaded the top-left 256 x 256";
    EXPECT_TRUE(same_pixels(preview(shot(r, "pasted-text.png")), pasted))
        << "pasting text into a list composes nothing";
}

TEST_F(RealWindowFeatures, AFileDraggedOntoThePreviewIsLoaded) {
    // The drag source quits as soon as its drag ends, as a file manager's window
    // may close: the drop must not depend on asking it for the data again.
    const ScenarioRun r = run_scenario("drop");
    ASSERT_EQ(r.status, 0) << r.log();
    EXPECT_EQ(cvx::test::read_file(r.out / "drop1.result"), "copy\n");
    const QImage dropped = preview(shot(r, "dropped.png"));
    EXPECT_TRUE(same_pixels(dropped, drop_));
    EXPECT_EQ(cvx::test::read_file(r.out / "drop2.result"), "ignore\n") << "two files are refused";
    EXPECT_TRUE(same_pixels(preview(shot(r, "two.png")), dropped));
}

// Whether `image` inside `area` is made of factor x factor blocks of one colour
// each, for some alignment of the blocks.
bool made_of_blocks(const QImage& image, const Rect& area, int factor) {
    for (int oy = 0; oy < factor; ++oy)
        for (int ox = 0; ox < factor; ++ox) {
            bool all = true;
            for (int by = area.y + oy; all && by + factor <= area.y + area.h; by += factor)
                for (int bx = area.x + ox; all && bx + factor <= area.x + area.w; bx += factor)
                    for (int y = by; all && y < by + factor; ++y)
                        for (int x = bx; all && x < bx + factor; ++x)
                            all = image.pixel(x, y) == image.pixel(bx, by);
            if (all) return true;
        }
    return false;
}

TEST_F(RealWindowFeatures, TheZoomWindowShowsTheCanvasInBlocksAndFollowsIt) {
    // A wide screen: the zoom window stands beside the main window, not over it.
    const ScenarioRun r = run_scenario("zoom", {}, "1600x900x24");
    ASSERT_EQ(r.status, 0) << r.log();
    const QImage two = shot(r, "zoom-2x.png");
    ASSERT_GE(two.width(), 512);
    ASSERT_GE(two.height(), 512);
    EXPECT_TRUE(same_pixels(two.copy(0, 0, 512, 512), enlarged(cvx::SkinCanvas().image(), 2)));

    const QImage outlined = shot(r, "zoom-outlines.png");
    ASSERT_EQ(outlined.size(), two.size());
    EXPECT_NE(outlined.pixel(256, 100), two.pixel(256, 100)) << "the face's left edge is outlined";
    EXPECT_EQ(outlined.pixel(120, 300), two.pixel(120, 300)) << "inside the jacket nothing is drawn";
    const QImage status = shot(r, "zoom-status.png");
    ASSERT_EQ(status.size(), two.size());
    EXPECT_GT(differing_pixels(status.copy(0, 512, two.width(), two.height() - 512),
                               outlined.copy(0, 512, two.width(), two.height() - 512), {}),
              0)
        << "the status line tells about the pixel under the pointer";

    // "Generate random" in the main window, beside the zoom window: both show it.
    const QImage random = preview(shot(r, "main-random.png"));
    EXPECT_FALSE(random == cvx::SkinCanvas().image()) << "the main window took the click";
    const QImage zoom_random = shot(r, "zoom-random.png");
    const QImage expected = enlarged(random, 2);
    // The outlines lie on the region edges: compare the inside of two regions.
    EXPECT_TRUE(same_pixels(zoom_random.copy(2 * 10, 2 * 20, 2 * 100, 2 * 200),
                            expected.copy(2 * 10, 2 * 20, 2 * 100, 2 * 200)));
    EXPECT_TRUE(same_pixels(zoom_random.copy(2 * 140, 2 * 140, 2 * 40, 2 * 100),
                            expected.copy(2 * 140, 2 * 140, 2 * 40, 2 * 100)));

    const QImage three = shot(r, "zoom-3x.png");
    EXPECT_FALSE(three.copy(0, 0, 512, 512) == zoom_random.copy(0, 0, 512, 512)) << "+ zoomed in";
    EXPECT_TRUE(made_of_blocks(three, {40, 40, 120, 120}, 3));
}

// On a 1600 x 1000 screen under a window manager, with the zoom factor 5 kept from
// an earlier run: the zoom window, its frame included, stays on the screen (its
// picture scrolls); back at 2x it opens beside the main window, not over it.
TEST_F(RealWindowFeatures, TheZoomWindowStaysOnTheScreenAndBesideTheMainWindow) {
    cvx::test::write_file(home() / ".config" / "corvatex" / "corvatex.conf", "[zoom]\nfactor=5\n");
    const ScenarioRun r = run_scenario("zoom-place", {{"WINDOW_MANAGER", "openbox"}}, "1600x1000x24");
    ASSERT_EQ(r.status, 0) << r.log();
    const auto frame = [&](const char* name) {
        std::istringstream in(cvx::test::read_file(r.out / name));
        int x = 0, y = 0, w = 0, h = 0;
        in >> x >> y >> w >> h;
        return QRect(x, y, w, h);
    };
    const QRect screen(0, 0, 1600, 1000);
    const QRect main = frame("main.frame");
    const QRect first = frame("zoom-first.frame");
    const QRect again = frame("zoom-again.frame");
    ASSERT_FALSE(main.isEmpty() || first.isEmpty() || again.isEmpty()) << r.log();
    const auto text = [](const QRect& f) {
        return std::to_string(f.x()) + ", " + std::to_string(f.y()) + ", " + std::to_string(f.width()) +
               " x " + std::to_string(f.height());
    };
    EXPECT_TRUE(screen.contains(first)) << "at 5x: " << text(first);
    EXPECT_GT(first.height(), 900) << "as high as the screen allows: " << text(first);
    EXPECT_TRUE(screen.contains(again)) << "at 2x: " << text(again);
    EXPECT_FALSE(again.intersects(main)) << "at 2x: " << text(again) << ", main window " << text(main);
}

// Under QT_SCALE_FACTOR=2 every skin pixel of the preview and of the import dialog's
// skin view is a 2 x 2 block of its own colour.
TEST_F(RealWindowFeatures, OnAHighDpiScreenEverySkinPixelIsABlock) {
    const ScenarioRun r = run_scenario("hidpi", {{"QT_SCALE_FACTOR", "2"}}, "2048x1600x24");
    ASSERT_EQ(r.status, 0) << r.log();
    const QImage main = shot(r, "main.png");
    ASSERT_EQ(main.size(), QSize(908, 840));
    const QImage skin = cvx::SkinCanvas().image();
    EXPECT_TRUE(same_pixels(main.copy(2 * (176 + 8 + 1), 2 * (8 + 16 + 1), 512, 512), enlarged(skin, 2)));
    const QImage import = shot(r, "import.png");
    ASSERT_EQ(import.size(), QSize(988, 686));
    // The view shows 255 x 255 pixels of the skin inside its border.
    EXPECT_TRUE(same_pixels(import.copy(2 * (216 + 8 + 1), 2 * (8 + 16 + 1), 510, 510),
                            enlarged(skin.copy(0, 0, 255, 255), 2)));
}

}  // namespace
