// The windows' controls checked against their design tables: kind, container,
// text, geometry in pixels (twips / 15), alignment, word wrap, initial state,
// window sizes and title-bar buttons, and the tab order.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "control_table.h"
#include "editor/frm_Splash.h"
#include "editor/frm_about.h"
#include "editor/frm_dbinfo.h"
#include "editor/picture_box.h"
#include "editor/window_frame.h"
#include "editor_fixture.h"

namespace cvx::test {
namespace {

// Left and top are relative to the container, so rows inside a frame do not depend on where that
// frame stands: but_load at 240, 360 twips is 16, 24 pixels into fra_filecontrol, which itself
// starts at 176, 296. The combo rows expect the entries shown right after start-up, so they hold
// for the default catalogue and must change along with it. A null container stands for a control
// placed directly on the window, and a null text for a row that names no text to expect.
const Control kMainControls[] = {
    {"fra_skincontrol", Kind::Frame, nullptr, "Skin controls", 120, 120, 2295, 6135},
    {"lbl_face", Kind::Label, "fra_skincontrol", "Face (+acessories):", 240, 360, 1695, 255, Align::Left},
    {"com_face", Kind::Combo, "fra_skincontrol", "normal", 240, 600, 1695, 315},
    {"com_face_ac", Kind::Combo, "fra_skincontrol", "<nothing>", 240, 960, 1695, 315},
    {"lbl_jacket", Kind::Label, "fra_skincontrol", "Jacket (+acessories):", 240, 1440, 1695, 255,
     Align::Left},
    {"com_jacket", Kind::Combo, "fra_skincontrol", "black", 240, 1680, 1695, 315},
    {"com_jacket_ac", Kind::Combo, "fra_skincontrol", "<nothing>", 240, 2040, 1695, 315},
    {"lbl_pants", Kind::Label, "fra_skincontrol", "Pants:", 240, 2520, 1695, 255, Align::Left},
    {"com_pants", Kind::Combo, "fra_skincontrol", "dark green", 240, 2760, 1695, 315},
    {"lbl_pocket", Kind::Label, "fra_skincontrol", "Pocket:", 240, 3240, 1695, 255, Align::Left},
    {"com_pocket", Kind::Combo, "fra_skincontrol", "dark green", 240, 3480, 1695, 315},
    {"lbl_shoes", Kind::Label, "fra_skincontrol", "Shoes:", 240, 3960, 1695, 255, Align::Left},
    {"com_shoes", Kind::Combo, "fra_skincontrol", "dark blue", 240, 4200, 1695, 315},
    {"lbl_hands", Kind::Label, "fra_skincontrol", "Hands:", 240, 4680, 1695, 255, Align::Left},
    {"com_hands", Kind::Combo, "fra_skincontrol", "normal", 240, 4920, 1695, 315},
    {"but_random", Kind::Button, "fra_skincontrol", "Generate random", 240, 5520, 1695, 375},
    {"fra_preview", Kind::Frame, nullptr, "Skin preview", 2640, 120, 4095, 4215},
    // Start-up makes the preview 3870 twips square (258 pixels).
    {"pic_full", Kind::PictureBox, "fra_preview", nullptr, 120, 240, 3870, 3870},
    {"fra_filecontrol", Kind::Frame, nullptr, "File controls", 2640, 4440, 4095, 1815},
    {"but_load", Kind::Button, "fra_filecontrol", "Load skin", 240, 360, 1695, 375},
    {"but_save", Kind::Button, "fra_filecontrol", "Save skin", 2160, 360, 1695, 375},
    {"img_about", Kind::Picture, "fra_filecontrol", nullptr, 360, 840, 480, 480},
    {"but_import", Kind::Button, "fra_filecontrol", "Import skin parts", 1200, 840, 1695, 375},
    {"img_dbinfo", Kind::Picture, "fra_filecontrol", nullptr, 3240, 840, 480, 480},
    {"lbl_about", Kind::Label, "fra_filecontrol", "About", 240, 1320, 735, 255, Align::Centre},
    {"lbl_dbinfo", Kind::Label, "fra_filecontrol", "Database information", 3000, 1320, 975, 375,
     Align::Centre, true},
    {"pic_buffer", Kind::PictureBox, nullptr, nullptr, 2400, 4080, 375, 375},
};

// All rows sit directly on the window. The labels that show the counts have a null text, because
// their numbers come from the lists rather than from the design. The lowest row, but_ok, ends at
// (3000 + 375) / 15 = 225 pixels, inside the window height of 230 that the test checks.
const Control kDbinfoControls[] = {
    {"lbl_nparts", Kind::Label, nullptr, "Number of skin parts", 120, 120, 1695, 255, Align::Centre},
    {"lbl_face", Kind::Label, nullptr, "Face:", 120, 480, 615, 255, Align::Left},
    {"lbl_cface", Kind::Label, nullptr, nullptr, 1320, 480, 375, 255, Align::Right},
    {"lbl_face_ac", Kind::Label, nullptr, "Acessories:", 360, 720, 855, 255, Align::Left},
    {"lbl_cface_ac", Kind::Label, nullptr, nullptr, 1320, 720, 375, 255, Align::Right},
    {"lbl_jacket", Kind::Label, nullptr, "Jacket:", 120, 960, 615, 255, Align::Left},
    {"lbl_cjacket", Kind::Label, nullptr, nullptr, 1320, 960, 375, 255, Align::Right},
    {"lbl_jacket_ac", Kind::Label, nullptr, "Acessories:", 360, 1200, 855, 255, Align::Left},
    {"lbl_cjacket_ac", Kind::Label, nullptr, nullptr, 1320, 1200, 375, 255, Align::Right},
    {"lbl_pants", Kind::Label, nullptr, "Pants:", 120, 1440, 615, 255, Align::Left},
    {"lbl_cpants", Kind::Label, nullptr, nullptr, 1320, 1440, 375, 255, Align::Right},
    {"lbl_pocket", Kind::Label, nullptr, "Pocket:", 120, 1680, 615, 255, Align::Left},
    {"lbl_cpocket", Kind::Label, nullptr, nullptr, 1320, 1680, 375, 255, Align::Right},
    {"lbl_shoes", Kind::Label, nullptr, "Shoes:", 120, 1920, 615, 255, Align::Left},
    {"lbl_cshoes", Kind::Label, nullptr, nullptr, 1320, 1920, 375, 255, Align::Right},
    {"lbl_hands", Kind::Label, nullptr, "Hands:", 120, 2160, 615, 255, Align::Left},
    {"lbl_chands", Kind::Label, nullptr, nullptr, 1320, 2160, 375, 255, Align::Right},
    {"lbl_spacer", Kind::Label, nullptr, "-------------------------------------", 120, 2400, 1695, 255,
     Align::Left},
    {"lbl_total", Kind::Label, nullptr, "Total skin parts:", 120, 2640, 1215, 255, Align::Left},
    {"lbl_ctotal", Kind::Label, nullptr, nullptr, 1320, 2640, 375, 255, Align::Right},
    {"but_ok", Kind::Button, nullptr, "OK", 240, 3000, 1335, 375},
};

// The button covers x 8 to 96 and y 192 to 216 in pixels, which keeps it clear of the points where
// the about picture is sampled.
const Control kAboutControls[] = {
    {"but_ok", Kind::Button, nullptr, "OK", 120, 2880, 1335, 375},
};

// Walks the half-open range from begin to end and looks up each control in the given window. The
// ASSERT inside returns from this helper alone: a missing control ends the walk and skips the
// remaining rows, but the calling test carries on with its next line.
void check_controls(QWidget* window, const Control* begin, const Control* end) {
    for (const Control* c = begin; c != end; ++c) {
        // Names the row in every failure below, which would otherwise all point at the same lines.
        SCOPED_TRACE(c->name);
        QWidget* w = check_control(window, *c);
        ASSERT_NE(w, nullptr);
        // Holds for the accessory lists too, so it expects a window in which no load has disabled
        // them yet.
        EXPECT_TRUE(w->isEnabled());
        // The kind has to be tested as well as the class: img_about and img_dbinfo are also
        // QLabels, but their rows are Kind::Picture and give no alignment or wrap to compare.
        if (auto* l = qobject_cast<QLabel*>(w); l && c->kind == Kind::Label) {
            // A label's alignment carries vertical flags as well, so the comparison is made on the
            // horizontal part alone. Every align value other than Right and Centre is expected to
            // be left.
            const Qt::Alignment h = l->alignment() & Qt::AlignHorizontal_Mask;
            const Qt::Alignment want = c->align == Align::Right    ? Qt::AlignRight
                                       : c->align == Align::Centre ? Qt::AlignHCenter
                                                                   : Qt::AlignLeft;
            EXPECT_EQ(h, want);
            EXPECT_EQ(l->wordWrap(), c->wrap);
            EXPECT_EQ(l->focusPolicy(), Qt::NoFocus);
        }
        if (auto* b = qobject_cast<QComboBox*>(w)) {
            EXPECT_TRUE(b->isEditable());
            // An editable QComboBox would by default add typed text as a new entry on Enter and
            // complete it while typing. Both defaults must be switched off, so that typing neither
            // grows the list nor alters the text.
            EXPECT_EQ(b->insertPolicy(), QComboBox::NoInsert);
            EXPECT_EQ(b->completer(), nullptr);
        }
    }
}

// Presses Tab from the window's first focus and lists where the focus lands.
std::vector<std::string> tab_chain(QWidget* window, int steps) {
    // The name is recorded before Tab is pressed, so the first entry is the focus on arrival and
    // the landing place of the last Tab is not listed. Without a focus widget the entry is
    // "(none)" and the key goes to the window itself. The call leaves the focus moved.
    std::vector<std::string> chain;
    for (int i = 0; i < steps; ++i) {
        QWidget* focus = QApplication::focusWidget();
        chain.push_back(focus ? focus->objectName().toStdString() : "(none)");
        QTest::keyClick(focus ? focus : window, Qt::Key_Tab);
    }
    return chain;
}

// A fixed frame without title bar and title-bar buttons: Qt's flags give such a
// window no frame at all on X11, so the window asks the window manager for its
// frame itself, and those hints decide what is drawn.
void expect_frame_without_title(const QWidget& window) {
    using cvx::FrameHints;
    const std::optional<FrameHints> frame = cvx::requested_frame(window);
    // Has to stop the helper, since the lines below dereference the optional.
    ASSERT_TRUE(frame.has_value()) << "no frame asked for";
    EXPECT_TRUE(frame->fields & FrameHints::kDecorationsField);
    EXPECT_TRUE(frame->decorations & FrameHints::kBorder);
    // The masks are joined with OR, so a single bit from the group is enough to fail. The same
    // form is used for the functions below.
    EXPECT_FALSE(frame->decorations & (FrameHints::kTitle | FrameHints::kMenu | FrameHints::kMinimizeButton |
                                       FrameHints::kMaximizeButton | FrameHints::kResizeHandles));
    EXPECT_TRUE(frame->fields & FrameHints::kFunctionsField);
    EXPECT_FALSE(frame->functions &
                 (FrameHints::kClose | FrameHints::kMinimize | FrameHints::kMaximize | FrameHints::kResize));
}

class WindowLayoutTest : public EditorTest {
protected:
    // The catalogue must exist before a test calls start(), because the texts expected in the
    // combo rows are entries of its lists.
    void SetUp() override {
        EditorTest::SetUp();
        write_catalogue(default_catalogue());
    }
};

// Checks the window itself first, then the table of controls, then what the table cannot express:
// the pictures, the preview's border and pixels, and the position on the screen.
TEST_F(WindowLayoutTest, MainWindowMatchesItsDesign) {
    frm_main& w = start();
    EXPECT_EQ(w.objectName(), "frm_main");
    EXPECT_EQ(w.windowTitle().toStdString(), "Corvatex v1.40    by the Corvatex team");
    // Size, minimum and maximum are equal, which is what makes the window impossible to resize.
    EXPECT_EQ(w.size(), QSize(454, 420));
    EXPECT_EQ(w.minimumSize(), QSize(454, 420));
    EXPECT_EQ(w.maximumSize(), QSize(454, 420));
    const Qt::WindowFlags flags = w.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(w.windowIcon().isNull());
    // QIcon may return a smaller pixmap than requested but does not scale one up, so this fails if
    // the icon holds nothing as large as 32 pixels.
    EXPECT_EQ(w.windowIcon().pixmap(32, 32).size(), QSize(32, 32));
    check_controls(&w, std::begin(kMainControls), std::end(kMainControls));

    auto* about = w.findChild<QLabel*>(QStringLiteral("img_about"));
    auto* dbinfo = w.findChild<QLabel*>(QStringLiteral("img_dbinfo"));
    EXPECT_EQ(about->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(about->pixmap().size(), QSize(32, 32));
    EXPECT_EQ(about->pixmap().toImage(), dbinfo->pixmap().toImage());
    EXPECT_TRUE(about->pixmap().hasAlphaChannel()) << "the picture has a transparent colour";
    // pic_buffer has a row in the table like the others, with a position and size, yet it must
    // stay hidden.
    EXPECT_FALSE(w.findChild<QWidget*>(QStringLiteral("pic_buffer"))->isVisible());

    // The preview: the canvas one to one inside a one-pixel flat border.
    auto* preview = w.findChild<cvx::PictureBox*>(QStringLiteral("pic_full"));
    // The box is 3870 / 15 = 258 pixels square; one pixel of border on each side leaves 256 by
    // 256, starting at 1, 1.
    EXPECT_EQ(preview->contentsRect(), QRect(1, 1, 256, 256));
    EXPECT_EQ(preview->frameShape(), QFrame::Box);
    EXPECT_EQ(preview->frameShadow(), QFrame::Plain);
    // QImage equality also compares the pixel format, hence the conversion of the expected skin.
    EXPECT_EQ(preview_pixels(), cvx::default_skin().convertToFormat(QImage::Format_RGB32));

    // Centred on the screen (to within the window frame, unknown before the first show).
    const QRect screen = w.screen()->availableGeometry();
    EXPECT_LE(std::abs(w.geometry().center().x() - screen.center().x()), 8);
    EXPECT_LE(std::abs(w.geometry().center().y() - screen.center().y()), 16);
}

TEST_F(WindowLayoutTest, MainWindowTabOrderStartsAtTheFaceList) {
    frm_main& w = start();
    EXPECT_EQ(QApplication::focusWidget(), combo("com_face"));
    // Fourteen names for thirteen stops: the repeated com_face at the end shows that the chain
    // closes. The order is not the visual one, as both accessory lists come last and but_save
    // comes before but_load.
    const std::vector<std::string> expected = {
        "com_face",   "com_jacket", "com_pants", "com_pocket", "com_shoes",   "com_hands",     "pic_full",
        "but_random", "but_save",   "but_load",  "but_import", "com_face_ac", "com_jacket_ac", "com_face"};
    EXPECT_EQ(tab_chain(&w, static_cast<int>(expected.size())), expected);
}

TEST_F(WindowLayoutTest, DatabaseWindowMatchesItsDesign) {
    frm_main& w = start();
    // The cast relies on the factory passed here, which creates a frm_dbinfo from the main
    // window's lists.
    auto* window = static_cast<frm_dbinfo*>(w.open_dialog([&w] { return new frm_dbinfo(w.lists()); }));
    // The focus checks further down need an active window, as QApplication::focusWidget() is null
    // while the application has no active one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(window->objectName(), "frm_dbinfo");
    EXPECT_EQ(window->windowTitle().toStdString(), "Database information");
    EXPECT_EQ(window->size(), QSize(126, 230));
    EXPECT_EQ(window->maximumSize(), QSize(126, 230));
    EXPECT_EQ(window->parentWidget(), nullptr);
    const Qt::WindowFlags flags = window->windowFlags();
    // The type has to be masked and compared whole: Qt::Tool contains the Qt::Window bit, so a
    // plain bit test would accept a tool window as well.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window) << "a window of its own, with a taskbar button";
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint));
    check_controls(window, std::begin(kDbinfoControls), std::end(kDbinfoControls));
    // Only OK takes the focus, and it has it.
    EXPECT_EQ(QApplication::focusWidget(), window->findChild<QWidget*>(QStringLiteral("but_ok")));
    // findChildren searches the whole tree, so nested widgets are covered too.
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (child->objectName() != "but_ok") {
            EXPECT_EQ(child->focusPolicy(), Qt::NoFocus) << child->objectName().toStdString();
        }
    }
    // With a single focusable control, Tab must come back to that same button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "but_ok");
    w.close_dialog(window);
}

TEST_F(WindowLayoutTest, AboutWindowMatchesItsDesign) {
    frm_main& w = start();
    QWidget* window = w.open_dialog([] { return new frm_about(); });
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(window->objectName(), "frm_about");
    EXPECT_EQ(window->size(), QSize(299, 219));
    EXPECT_EQ(window->maximumSize(), QSize(299, 219));
    EXPECT_EQ(window->parentWidget(), nullptr);
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool) << "no taskbar button";
    // This hint turns off Qt's default title hints. FramelessWindowHint must be absent
    // nevertheless, since the window still has a frame, which the next helper checks.
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_FALSE(flags & (Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::FramelessWindowHint));
    expect_frame_without_title(*window);
    check_controls(window, std::begin(kAboutControls), std::end(kAboutControls));
    EXPECT_EQ(QApplication::focusWidget(), window->findChild<QWidget*>(QStringLiteral("but_ok")));
    // The about picture fills the window from its top-left corner.
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Both images are converted to the same opaque format so that their pixel values can be
    // compared directly.
    const QImage picture =
        QImage(QStringLiteral(":/corvatex/about.gif")).convertToFormat(QImage::Format_RGB32);
    // The picture is one pixel larger than the 299 by 219 window each way, so its last column and
    // row are cut off. A picture that failed to load would have an empty size and stop the test
    // here, before any sampling.
    ASSERT_EQ(picture.size(), QSize(300, 220));
    EXPECT_EQ(shot.pixel(200, 60), picture.pixel(200, 60));
    // x = 298 is the window's last column. Equal coordinates on both sides mean that the picture
    // is neither shifted nor scaled.
    EXPECT_EQ(shot.pixel(298, 0), picture.pixel(298, 0));
    w.close_dialog(window);
}

TEST_F(WindowLayoutTest, SplashWindowMatchesItsDesign) {
    // Start-up normally ends the splash in this fixture; passing false keeps it open, so that
    // splash() still has a window to return.
    frm_main& w = start(/*end_splash=*/false);
    frm_Splash* splash = w.splash();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->objectName(), "frm_Splash");
    EXPECT_EQ(splash->size(), QSize(454, 342));
    EXPECT_EQ(splash->maximumSize(), QSize(454, 342));
    const Qt::WindowFlags flags = splash->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool) << "no taskbar button";
    EXPECT_FALSE(flags & (Qt::WindowTitleHint | Qt::FramelessWindowHint));
    expect_frame_without_title(*splash);
    EXPECT_EQ(splash->tim_count()->objectName(), "tim_count");
    // The picture from the top-left corner; its bottom row stays window background.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(splash));
    const QImage shot = splash->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture =
        QImage(QStringLiteral(":/corvatex/splash.gif")).convertToFormat(QImage::Format_RGB32);
    // The picture is 4 pixels wider than the 454 by 342 window and one pixel shorter, so it is cut
    // at the right and leaves one row free at the bottom.
    ASSERT_EQ(picture.size(), QSize(458, 341));
    EXPECT_EQ(shot.pixel(300, 100), picture.pixel(300, 100));
    // The window's last column and the picture's last row, so the picture must reach this corner
    // unscaled.
    EXPECT_EQ(shot.pixel(453, 340), picture.pixel(453, 340));
    // Rows count from 0: the picture's 341 rows end at y = 340, and y = 341 is the window's own
    // last row.
    EXPECT_EQ(shot.pixel(200, 341), splash->palette().color(QPalette::Window).rgb());
}

}  // namespace
}  // namespace cvx::test
