// The "Skin zoom" window: how it opens (double-click on the preview, Enter with the
// preview focused), one at a time, beside a main window that stays usable; the
// canvas in whole-factor blocks that follow every change; zooming from 1x to 8x;
// the part-region outlines; the status line; the remembered settings.
#include <QApplication>
#include <QClipboard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QWheelEvent>
#include <optional>

#include "editor/frm_zoom.h"
#include "editor/skin_pixel_info.h"
#include "editor/zoom_view.h"
#include "editor_fixture.h"

namespace cvx::test {
namespace {

using cvx::PartCategory;

class ZoomTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        QSettings(QStringLiteral("corvatex"), QStringLiteral("corvatex")).clear();
        write_catalogue(default_catalogue());
    }
    QWidget* preview() const { return main_->findChild<QWidget*>("pic_full"); }
    frm_zoom* open_by_double_click() {
        QTest::mouseDClick(preview(), Qt::LeftButton, {}, {50, 50});
        QApplication::processEvents();
        frm_zoom* zoom = main_->zoom_window();
        if (zoom) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(zoom));
        }
        return zoom;
    }
    static std::vector<frm_zoom*> zoom_windows() {
        std::vector<frm_zoom*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* zoom = qobject_cast<frm_zoom*>(w); zoom && zoom->isVisible()) found.push_back(zoom);
        return found;
    }
    // The view as drawn, against the canvas enlarged by `factor` pixel by pixel.
    static void expect_blocks(const frm_zoom& zoom, const QImage& canvas, int factor) {
        const QImage shown = zoom.view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), QSize(256 * factor, 256 * factor));
        EXPECT_TRUE(shown ==
                    canvas.scaled(256 * factor, 256 * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation))
            << "factor " << factor;
    }
};

TEST_F(ZoomTest, ADoubleClickOrEnterOpensOneResizableWindowBesideAUsableMainWindow) {
    frm_main& w = start();
    EXPECT_EQ(w.zoom_window(), nullptr);
    frm_zoom* zoom = open_by_double_click();
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->windowTitle(), "Skin zoom");
    EXPECT_NE(zoom->minimumSize(), zoom->maximumSize()) << "resizable";
    EXPECT_EQ(zoom->factor(), 2);
    EXPECT_FALSE(zoom->outlines());

    // Again, and by Enter on the focused preview: the same window, still one.
    QTest::mouseDClick(preview(), Qt::LeftButton, {}, {80, 80});
    w.activateWindow();
    preview()->setFocus();
    QTest::keyClick(preview(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(w.zoom_window(), zoom);
    EXPECT_EQ(zoom_windows().size(), 1u);

    // The main window stays usable: a pick composes, and the zoom window shows it.
    EXPECT_TRUE(w.takes_input());
    EXPECT_TRUE(w.isEnabled());
    pick_with_mouse(combo("com_pants"), 1);
    EXPECT_EQ(w.history().undo_count(), 1u);
    expect_blocks(*zoom, w.canvas().image(), 2);

    // Closed, it goes; Enter on the preview opens a new one.
    zoom->close();
    QApplication::processEvents();
    EXPECT_EQ(w.zoom_window(), nullptr);
    w.activateWindow();
    preview()->setFocus();
    QTest::keyClick(preview(), Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_NE(w.zoom_window(), nullptr);
    EXPECT_EQ(zoom_windows().size(), 1u);
}

// The zoom window opens beside the main window where the screen has room for it
// (right, else left), and never larger than the screen's available area: at a
// large factor it keeps the factor and its picture scrolls.
TEST_F(ZoomTest, ItOpensBesideTheMainWindowAndNeverLargerThanTheScreen) {
    frm_main& w = start();
    const QRect room = w.screen()->availableGeometry();
    struct Case {
        const char* what;
        int factor;
        int main_x;  // where the main window's frame stands, left edge
        bool beside;
    };
    const int main_width = w.frameGeometry().width();
    const Case cases[] = {
        {"at the left edge: right of it", 1, room.x(), true},
        {"at the right edge: left of it", 1, room.x() + room.width() - main_width, true},
        {"in the middle, and no room either side", 2, room.x() + (room.width() - main_width) / 2, false},
        {"a factor larger than the screen", 5, room.x(), false},
        {"the largest factor", 8, room.x() + room.width() - main_width, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QSettings(QStringLiteral("corvatex"), QStringLiteral("corvatex")).setValue("zoom/factor", c.factor);
        w.move(c.main_x, room.y() + 20);
        QApplication::processEvents();
        QPointer<frm_zoom> zoom = open_by_double_click();
        ASSERT_TRUE(zoom);
        const QRect frame = zoom->frameGeometry();
        EXPECT_TRUE(room.contains(frame)) << "on the screen: " << frame.x() << ", " << frame.y() << ", "
                                          << frame.width() << " x " << frame.height();
        EXPECT_EQ(zoom->factor(), c.factor);
        EXPECT_EQ(zoom->view()->size(), QSize(256 * c.factor, 256 * c.factor));
        if (c.beside) {
            EXPECT_FALSE(frame.intersects(w.frameGeometry())) << "beside the main window, not over it";
            EXPECT_EQ(frame.y(), w.frameGeometry().y());
            EXPECT_EQ(zoom->size(), zoom->whole_picture_size()) << "the whole picture shows";
        }
        if (256 * c.factor > room.height()) {
            EXPECT_GT(zoom->scroll_area()->verticalScrollBar()->maximum(), 0) << "the picture scrolls";
        }
        zoom->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ZoomTest, ItFollowsEveryChangeOfTheCanvas) {
    frm_main& w = start();
    frm_zoom* zoom = open_by_double_click();
    ASSERT_NE(zoom, nullptr);
    expect_blocks(*zoom, cvx::default_skin(), 2);
    w.generate_random();
    expect_blocks(*zoom, w.canvas().image(), 2);
    const QImage loaded = write_picture("loaded.bmp", 4);
    w.load_skin_file(path("loaded.bmp"));
    expect_blocks(*zoom, loaded, 2);
    w.undo();
    expect_blocks(*zoom, w.canvas().image(), 2);
    EXPECT_FALSE(w.canvas().image() == loaded);
}

TEST_F(ZoomTest, PlusMinusAndCtrlWheelZoomFromOneToEight) {
    frm_main& w = start();
    frm_zoom* zoom = open_by_double_click();
    ASSERT_NE(zoom, nullptr);
    zoom->activateWindow();
    QWidget* keys = zoom->scroll_area();
    keys->setFocus();
    struct Step {
        int key;
        Qt::KeyboardModifiers modifiers;
        int factor;
    };
    const Step steps[] = {
        {Qt::Key_Minus, Qt::NoModifier, 1},    {Qt::Key_Minus, Qt::NoModifier, 1},
        {Qt::Key_Plus, Qt::ShiftModifier, 2},  {Qt::Key_Equal, Qt::NoModifier, 3},
        {Qt::Key_Plus, Qt::KeypadModifier, 4}, {Qt::Key_Minus, Qt::KeypadModifier, 3},
    };
    for (const Step& s : steps) {
        QTest::keyClick(keys, static_cast<Qt::Key>(s.key), s.modifiers);
        EXPECT_EQ(zoom->factor(), s.factor);
        EXPECT_EQ(zoom->view()->size(), QSize(256 * s.factor, 256 * s.factor));
    }
    expect_blocks(*zoom, w.canvas().image(), 3);

    QWidget* viewport = zoom->scroll_area()->viewport();
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at(20, 20);
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    };
    for (int i = 0; i < 10; ++i) wheel(120, Qt::ControlModifier);
    EXPECT_EQ(zoom->factor(), 8);
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(zoom->factor(), 8) << "the wheel alone scrolls";
    wheel(-60, Qt::ControlModifier);
    EXPECT_EQ(zoom->factor(), 8) << "half a notch";
    wheel(-60, Qt::ControlModifier);
    EXPECT_EQ(zoom->factor(), 7);
    for (int i = 0; i < 10; ++i) wheel(-120, Qt::ControlModifier);
    EXPECT_EQ(zoom->factor(), 1);
    expect_blocks(*zoom, w.canvas().image(), 1);
}

TEST_F(ZoomTest, GShowsAndHidesThePartRegionOutlines) {
    start();
    frm_zoom* zoom = open_by_double_click();
    ASSERT_NE(zoom, nullptr);
    zoom->activateWindow();
    zoom->scroll_area()->setFocus();
    const QImage plain = zoom->view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QTest::keyClick(zoom->scroll_area(), Qt::Key_G);
    EXPECT_TRUE(zoom->outlines());
    const QImage outlined = zoom->view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // On the edges of every region the outline shows; deep inside them, not.
    struct Probe {
        int x, y;  // view pixels at factor 2
        bool on_edge;
    };
    const Probe probes[] = {
        {128 * 2, 100, true},         {255 * 2 + 1, 60, true},  {60, 0, true},
        {20, 255 * 2 + 1, true},      {160 * 2, 128 * 2, true}, {228 * 2, 215 * 2, true},
        {200 * 2, 199 * 2 + 1, true}, {60 * 2, 150 * 2, false}, {160 * 2, 190 * 2, false},
        {200 * 2, 64 * 2, false},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(plain.pixel(p.x, p.y) != outlined.pixel(p.x, p.y), p.on_edge) << p.x << ", " << p.y;
    QTest::keyClick(zoom->scroll_area(), Qt::Key_G);
    EXPECT_FALSE(zoom->outlines());
    EXPECT_TRUE(zoom->view()->grab().toImage().convertToFormat(QImage::Format_RGB32) == plain);
}

TEST(SkinPixelInfo, NamesThePixelItsColourAndItsRegions) {
    QImage canvas(256, 256, QImage::Format_RGB32);
    canvas.fill(qRgb(0x0a, 0xb0, 0x03));
    canvas.setPixel(130, 40, qRgb(0xc8, 0xa0, 0x78));
    struct Case {
        int x, y;
        const char* text;
    };
    const Case cases[] = {
        {130, 40, "x 130, y 40 \u2014 #C8A078 \u2014 Face"},
        {0, 255, "x 0, y 255 \u2014 #0AB003 \u2014 Jacket"},
        {191, 128, "x 191, y 128 \u2014 #0AB003 \u2014 Pants"},
        {224, 150, "x 224, y 150 \u2014 #0AB003 \u2014 Shoes, Hands"},
        {193, 199, "x 193, y 199 \u2014 #0AB003 \u2014 Shoes"},
        {228, 201, "x 228, y 201 \u2014 #0AB003 \u2014 Pocket"},
        {228, 200, "x 228, y 200 \u2014 #0AB003 \u2014 no part"},
        {192, 150, "x 192, y 150 \u2014 #0AB003 \u2014 no part"},
        {255, 255, "x 255, y 255 \u2014 #0AB003 \u2014 no part"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cvx::pixel_description(canvas, c.x, c.y), QString::fromUtf8(c.text));
}

TEST_F(ZoomTest, TheStatusLineDescribesThePixelUnderThePointer) {
    frm_main& w = start();
    frm_zoom* zoom = open_by_double_click();
    ASSERT_NE(zoom, nullptr);
    QWidget* view = zoom->view();
    QTest::mouseMove(view, QPoint(130 * 2 + 1, 40 * 2 + 1));
    QApplication::processEvents();
    EXPECT_EQ(zoom->status_line()->currentMessage(), cvx::pixel_description(w.canvas().image(), 130, 40));
    EXPECT_TRUE(zoom->status_line()->currentMessage().startsWith("x 130, y 40 \u2014 #"));
    EXPECT_TRUE(zoom->status_line()->currentMessage().endsWith("\u2014 Face"));
    QTest::mouseMove(view, QPoint(224 * 2, 150 * 2));
    QApplication::processEvents();
    EXPECT_TRUE(zoom->status_line()->currentMessage().endsWith("\u2014 Shoes, Hands"));
}

// + and - under a pointer that does not move: the status line describes the pixel
// that is now under the pointer, or nothing where the pointer is beside the picture.
TEST_F(ZoomTest, TheStatusLineFollowsTheFactorUnderAStillPointer) {
    // The pointer away from every window: where earlier tests left it, the new
    // window's view could come to lie under it and describe a pixel before any
    // step below moves it (the offscreen platform then sends no leave event).
    QCursor::setPos(-100, -100);
    frm_main& w = start();
    frm_zoom* zoom = open_by_double_click();
    ASSERT_NE(zoom, nullptr);
    zoom->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(zoom));
    // Room for the picture at 2x without scrolling, so it stays centred.
    zoom->resize(560, 560);
    zoom->set_factor(1);
    QApplication::processEvents();
    QWidget* viewport = zoom->scroll_area()->viewport();
    ASSERT_GE(viewport->height(), 512);
    const QRect at_1x = zoom->view()->geometry();
    // Puts the pointer there, the move going to the widget under it.
    const auto point_at = [&](QPoint in_viewport) {
        QCursor::setPos(viewport->mapToGlobal(in_viewport));
        QWidget* under = viewport->childAt(in_viewport);
        if (!under) under = viewport;
        QTest::mouseMove(under, under->mapFrom(viewport, in_viewport));
        QApplication::processEvents();
    };
    // What the status line should say for the pointer at `in_viewport` now.
    const auto expected = [&](QPoint in_viewport) {
        const std::optional<QPoint> pixel =
            zoom->view()->pixel_at(zoom->view()->mapFrom(viewport, in_viewport));
        return pixel ? cvx::pixel_description(w.canvas().image(), pixel->x(), pixel->y()) : QString();
    };
    struct Step {
        const char* what;
        QPoint pointer;  // in the viewport
        Qt::Key key;
        int factor;
        bool over_picture;  // after the key
    };
    const QPoint beside = at_1x.topLeft() - QPoint(40, 40);  // beside the picture at 1x, on it at 2x
    const QPoint on = at_1x.topLeft() + QPoint(10, 10);      // on it at 1x and 2x
    const Step steps[] = {
        {"beside, then +", beside, Qt::Key_Plus, 2, true},
        {"then - again", beside, Qt::Key_Minus, 1, false},
        {"on, then +", on, Qt::Key_Plus, 2, true},
        {"then -", on, Qt::Key_Minus, 1, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        point_at(step.pointer);
        EXPECT_EQ(zoom->status_line()->currentMessage(), expected(step.pointer)) << "before the key";
        QTest::keyClick(zoom->scroll_area(), step.key);
        ASSERT_EQ(zoom->factor(), step.factor);
        const QString now = expected(step.pointer);
        EXPECT_EQ(now.isEmpty(), !step.over_picture);
        EXPECT_EQ(zoom->status_line()->currentMessage(), now);
    }
}

// Escape closes the zoom window; the main window stays as it was.
TEST_F(ZoomTest, EscapeClosesTheZoomWindow) {
    frm_main& w = start();
    QPointer<frm_zoom> zoom = open_by_double_click();
    ASSERT_TRUE(zoom);
    zoom->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(zoom));
    QTest::keyClick(zoom->scroll_area(), Qt::Key_Escape);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!zoom || !zoom->isVisible());
    EXPECT_EQ(w.zoom_window(), nullptr);
    EXPECT_TRUE(w.isVisible() && w.takes_input());
}

TEST_F(ZoomTest, TheFactorAndTheOutlinesAreRememberedForTheNextWindow) {
    frm_main& w = start();
    frm_zoom* zoom = open_by_double_click();
    ASSERT_NE(zoom, nullptr);
    zoom->set_factor(5);
    zoom->set_outlines(true);
    zoom->close();
    QApplication::processEvents();
    ASSERT_EQ(w.zoom_window(), nullptr);
    zoom = open_by_double_click();
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->factor(), 5);
    EXPECT_TRUE(zoom->outlines());
    EXPECT_EQ(zoom->view()->size(), QSize(5 * 256, 5 * 256));
    // A value out of range in the settings file is brought into range.
    zoom->close();
    QSettings(QStringLiteral("corvatex"), QStringLiteral("corvatex")).setValue("zoom/factor", 40);
    zoom = open_by_double_click();  // at once, before the closed one is gone
    ASSERT_NE(zoom, nullptr);
    EXPECT_TRUE(zoom->isVisible());
    EXPECT_EQ(zoom->factor(), 8);
}

// With the zoom window in front the editor's keys work as in the main window, and
// do nothing while a secondary window holds the main window's input.
TEST_F(ZoomTest, TheEditorsKeysWorkInTheZoomWindow) {
    frm_main& w = start();
    frm_zoom* zoom = open_by_double_click();
    ASSERT_NE(zoom, nullptr);
    zoom->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(zoom));
    const auto press_in_zoom = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(zoom, key, modifiers);
        QApplication::processEvents();
    };

    press_in_zoom(Qt::Key_R, Qt::ControlModifier);
    ASSERT_EQ(w.history().undo_count(), 1u) << "Ctrl+R generated a random skin";
    const QImage random = w.canvas().image();
    EXPECT_FALSE(random == cvx::default_skin());
    press_in_zoom(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32) == random);
    press_in_zoom(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(w.canvas().image() == cvx::default_skin());
    expect_blocks(*zoom, cvx::default_skin(), 2);
    press_in_zoom(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(w.canvas().image() == random);
    press_in_zoom(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(w.canvas().image() == random) << "nothing left to redo";
    EXPECT_EQ(zoom->factor(), 2) << "the zoom keys are untouched";

    press_in_zoom(Qt::Key_I, Qt::ControlModifier);
    ASSERT_NE(w.open_window(), nullptr);
    zoom->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(zoom));
    press_in_zoom(Qt::Key_Z, Qt::ControlModifier);
    press_in_zoom(Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(w.canvas().image() == random) << "the main window's keys wait for the dialog";
    EXPECT_EQ(w.history().undo_count(), 1u);
    w.open_window()->close();
}

// Closing the main window closes the zoom window with it.
TEST_F(ZoomTest, ClosingTheMainWindowClosesTheZoomWindow) {
    frm_main& w = start();
    QPointer<frm_zoom> zoom = open_by_double_click();
    ASSERT_TRUE(zoom);
    w.close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!zoom || !zoom->isVisible());
}

}  // namespace
}  // namespace cvx::test
