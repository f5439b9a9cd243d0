// The import dialog driven like a person would: opened from the main window's
// "Import skin parts", rows ticked and named with the mouse and keyboard, skins
// loaded through the file-dialog seam, and the files, lists and canvas checked.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <cstdint>

#include "catalogue/part_category.h"
#include "control_table.h"
#include "editing/fill_lists.h"
#include "editor/frm_import.h"
#include "editor/picture_box.h"
#include "editor_fixture.h"
#include "import/part_import.h"
#include "skin/picture.h"
#include "test_support/faults.h"
#include "test_support/pictures.h"
#include "test_support/temp_dir.h"

namespace cvx::test {
namespace {

using cvx::PartCategory;

// Suffixes shared by the "chk_" and "txt_" control names. The six-part test pairs this array by
// index with its list of typed names, so the order matters there.
const char* const kRows[] = {"face", "jacket", "pants", "pocket", "shoes", "hands"};

// Reads four bytes in little-endian order, so 80 00 00 00 gives 128. Each byte is made unsigned
// first, because a char of 0x80 or more may be negative and would smear ones over the higher bits.
// The top byte is widened before its shift, since shifting it by 24 as an int could run into the
// sign bit. There is no bounds check: the caller must know that at + 3 lies inside the array.
std::uint32_t le32(const QByteArray& b, int at) {
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
           static_cast<std::uint8_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

// The usual order is an optional start(), then open(), which sets dialog_, then the control
// helpers, which all search below dialog_. They must not be used once closed() has returned true,
// because dialog_ is null by then. A further open() points them at the new dialog.
class ImportDialogTest : public EditorTest {
protected:
    // Writes the catalogue to disk but leaves starting the window to the test or to open(), so a
    // test can arrange files and lists before the dialog appears.
    void SetUp() override {
        EditorTest::SetUp();
        write_catalogue(default_catalogue());
    }

    // Starts the main window and opens the dialog with its "Import skin parts".
    frm_import* open() {
        // A running main window is reused, so a test may prepare it with start() beforehand or
        // open the dialog several times in a row.
        frm_main& w = main_ ? *main_ : start();
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("but_import")), Qt::LeftButton);
        auto* dialog = qobject_cast<frm_import*>(w.open_window());
        // EXPECT is used because ASSERT cannot return from a function that has a result. A window
        // of another type also ends up as null here, through the qobject_cast.
        EXPECT_NE(dialog, nullptr);
        if (dialog) {
            // Focus checks need this wait: QApplication::focusWidget() reports a widget only once
            // its window is active.
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        }
        dialog_ = dialog;
        return dialog;
    }

    template <class T>
    T* control(const char* name) const {
        // The lookup matches both type and name at any depth, so a control with the right name but
        // the wrong class counts as not found.
        auto* c = dialog_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // The joined string is a temporary that lives until the end of the full expression, so its
    // c_str() stays valid during the whole call to control().
    QCheckBox* chk(const char* row) const { return control<QCheckBox>((std::string("chk_") + row).c_str()); }
    QLineEdit* txt(const char* row) const { return control<QLineEdit>((std::string("txt_") + row).c_str()); }
    QPushButton* button(const char* name) const { return control<QPushButton>(name); }

    // Ticks a row with the mouse and types its name.
    void tick_and_type(const char* row, const QString& name) {
        // The click toggles, so the row must be unticked on entry; a second call for the same row
        // would untick it and erase its name. The tick has to come first because the name field is
        // disabled until then and takes no keys.
        QTest::mouseClick(chk(row), Qt::LeftButton);
        QTest::keyClicks(txt(row), name);
    }

    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }

    // Presses "Import selected parts", answering the message box with OK (twice when
    // the lists cannot be refreshed), and gives the message shown.
    QString import_and_read_message() {
        // The message log grows through a test, so the old size doubles as the index of the
        // message this click adds. This lets the refused-name test call the helper once per name
        // and read the right text each time.
        const std::size_t before = cvx::DialogSeam::messages().size();
        // The answer is queued before the click because the message box opens and is answered
        // while the click is still being handled.
        cvx::DialogSeam::set_next_answer(QMessageBox::Ok);
        click("but_import");
        EXPECT_EQ(cvx::DialogSeam::messages().size(), before + 1);
        // The failed EXPECT above does not stop the function, so this return keeps the index below
        // inside the log. The caller then compares against an empty text.
        if (cvx::DialogSeam::messages().size() <= before) return {};
        const cvx::DialogSeam::Message& m = cvx::DialogSeam::messages()[before];
        EXPECT_EQ(m.icon, QMessageBox::Information);
        EXPECT_EQ(m.caption, "Corvatex");
        return m.text;
    }

    // Whether the dialog is gone: the main window has it no more, takes input again,
    // and the window itself is deleted once pending deletions have run.
    bool closed() {
        // A widget released with deleteLater() is destroyed only when its deferred-delete event is
        // delivered, and a test body does not return to the event loop by itself. Delivering those
        // events here also gives EXPECT_FALSE(closed()) its force: a dialog that was merely
        // waiting for deletion would be gone and noticed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialog_.isNull() && main_->open_window() == nullptr && main_->takes_input();
    }

    // Every file below the temporary folder with its bytes.
    std::map<std::string, std::string> snapshot() const { return file_tree(dir_.path().toStdString()); }

    // The file is opened without text translation, so the \r\n line ends can be compared exactly.
    // A file that cannot be opened gives the same empty array as an empty file, which is why
    // callers check the size or the content next.
    QByteArray file_bytes(const QString& relative) const {
        QFile f(path(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::vector<std::string> list_entries(PartCategory c) const { return main_->lists().entries(c); }

    // Becomes null by itself when the dialog is destroyed, which is what closed() tests. A plain
    // pointer would be left dangling.
    QPointer<frm_import> dialog_;
};

// ---------------------------------------------------------------------------
// The window

const Control kImportControls[] = {
    {"fra_selett", Kind::Frame, nullptr, "Skin parts to import", 120, 120, 2895, 4215},
    {"lbl_descr", Kind::Label, "fra_selett",
     "First, choose the bitmap-file to import the skin parts from by clicking on \"Load skin\".", 120, 240,
     2655, 615},
    {"lbl_descr2", Kind::Label, "fra_selett",
     "Then click the skin parts you want to import and input a name for them into the textboxes on the "
     "right.",
     120, 840, 2655, 615},
    {"lbl_descr3", Kind::Label, "fra_selett",
     "After that, click on \"Import selected parts\" and they are ready for use!", 120, 1440, 2655, 495},
    {"chk_face", Kind::Check, "fra_selett", "Face", 120, 1920, 975, 255},
    {"txt_face", Kind::Text, "fra_selett", "", 1200, 1920, 1575, 285},
    {"chk_jacket", Kind::Check, "fra_selett", "Jacket", 120, 2280, 975, 255},
    {"txt_jacket", Kind::Text, "fra_selett", "", 1200, 2280, 1575, 285},
    {"chk_pants", Kind::Check, "fra_selett", "Pants", 120, 2640, 975, 255},
    {"txt_pants", Kind::Text, "fra_selett", "", 1200, 2640, 1575, 285},
    {"chk_pocket", Kind::Check, "fra_selett", "Pocket", 120, 3000, 975, 255},
    {"txt_pocket", Kind::Text, "fra_selett", "", 1200, 3000, 1575, 285},
    {"chk_shoes", Kind::Check, "fra_selett", "Shoes", 120, 3360, 975, 255},
    {"txt_shoes", Kind::Text, "fra_selett", "", 1200, 3360, 1575, 285},
    {"chk_hands", Kind::Check, "fra_selett", "Hands", 120, 3720, 975, 255},
    {"txt_hands", Kind::Text, "fra_selett", "", 1200, 3720, 1575, 285},
    {"fra_view", Kind::Frame, nullptr, "Skin view", 3240, 120, 4095, 4215},
    {"pic_skin", Kind::PictureBox, "fra_view", nullptr, 120, 240, 3855, 3855},
    {"but_loadskin", Kind::Button, nullptr, "Load skin", 240, 4560, 1935, 375},
    {"but_import", Kind::Button, nullptr, "Import selected parts", 2400, 4560, 1935, 375},
    {"but_cancel", Kind::Button, nullptr, "Cancel", 5280, 4560, 1935, 375},
    {"pic_impbuffer", Kind::PictureBox, nullptr, nullptr, 3000, 3960, 315, 345},
};

// Compares the dialog with the table above and then checks what the table cannot express: window
// flags, the blocked main window, the first picture, the focus and the position.
TEST_F(ImportDialogTest, WindowControlsAndInitialStateMatchTheDesign) {
    frm_import* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->objectName(), "frm_import");
    EXPECT_EQ(d->windowTitle(), "Import skin parts");
    // Size, minimum and maximum are all equal, which means that the user cannot resize the window.
    EXPECT_EQ(d->size(), QSize(494, 343));
    EXPECT_EQ(d->minimumSize(), QSize(494, 343));
    EXPECT_EQ(d->maximumSize(), QSize(494, 343));
    EXPECT_EQ(d->parentWidget(), nullptr);
    EXPECT_EQ(d->windowType(), Qt::Window);  // a taskbar button of its own
    const Qt::WindowFlags flags = d->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
    // QIcon has no equality operator, so both icons are rendered at the same size and their pixels
    // compared.
    EXPECT_EQ(d->windowIcon().pixmap(32, 32).toImage(), main_->windowIcon().pixmap(32, 32).toImage());
    // Blocking is checked apart from the enabled state: the main window refuses input while its
    // widgets remain enabled.
    EXPECT_FALSE(main_->takes_input());
    EXPECT_TRUE(main_->isEnabled()) << "drawn as usual, not greyed out";

    for (const Control& c : kImportControls) {
        SCOPED_TRACE(c.name);
        QWidget* w = check_control(d, c);
        ASSERT_NE(w, nullptr);
        if (auto* l = qobject_cast<QLabel*>(w)) {
            EXPECT_EQ(l->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
            EXPECT_TRUE(l->wordWrap());
            // heightForWidth() gives the height the wrapped text needs at the label's width. If it
            // exceeds the real height, the last lines would be cut off.
            EXPECT_LE(l->heightForWidth(l->width()), l->height()) << "the whole text shows";
        }
        if (auto* b = qobject_cast<QCheckBox*>(w)) {
            EXPECT_FALSE(b->isChecked());
        }
        // The name fields are the one kind of control that starts disabled, because no row is
        // ticked yet. Everything else in the table must be enabled.
        if (auto* t = qobject_cast<QLineEdit*>(w)) {
            EXPECT_FALSE(t->isEnabled());
            EXPECT_TRUE(t->text().isEmpty());
            EXPECT_TRUE(t->inputMask().isEmpty());
            EXPECT_EQ(t->maxLength(), 32767);  // Qt's default: no limit of ours
        } else {
            EXPECT_TRUE(w->isEnabled());
        }
    }

    auto* view = control<cvx::PictureBox>("pic_skin");
    // The one-pixel frame leaves 255 by 255 pixels for the picture, so the comparison below cuts
    // the default skin to its top left 255 by 255 pixels.
    EXPECT_EQ(view->contentsRect(), QRect(1, 1, 255, 255));
    EXPECT_EQ(view->frameShape(), QFrame::Box);
    EXPECT_EQ(view->frameShadow(), QFrame::Plain);
    EXPECT_EQ(d->source_skin(), cvx::default_skin());
    // grab() includes the frame, so the copy starts at (1, 1) to skip it. The format is converted
    // because QImage treats images of different formats as unequal even when they look the same.
    EXPECT_EQ(view->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(1, 1, 255, 255),
              cvx::default_skin().copy(0, 0, 255, 255));
    EXPECT_FALSE(control<QWidget>("pic_impbuffer")->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), view);

    const QRect screen = d->screen()->availableGeometry();
    // Centred before its first showing, when the window frame is not known yet: the
    // frame's width (2 pixels on the offscreen platform) is the tolerance.
    EXPECT_LE(std::abs(d->frameGeometry().center().x() - screen.center().x()), 2);
    EXPECT_LE(std::abs(d->frameGeometry().center().y() - screen.center().y()), 2);
    click("but_cancel");
}

// Presses Tab `steps` times from the focused widget and lists where the focus was.
std::vector<std::string> tab_chain(int steps) {
    // The name is recorded before the key press, so the first entry is the widget focused on
    // entry, and the press after the last entry is not reported. Lost focus is listed as "(none)",
    // which keeps the length equal to steps.
    std::vector<std::string> chain;
    for (int i = 0; i < steps; ++i) {
        QWidget* focus = QApplication::focusWidget();
        chain.push_back(focus ? focus->objectName().toStdString() : "(none)");
        if (focus) QTest::keyClick(focus, Qt::Key_Tab);
    }
    return chain;
}

TEST_F(ImportDialogTest, TabSkipsDisabledNameFieldsAndTakesTickedOnesInTheirPlace) {
    open();
    // pic_skin stands at both ends to show that the chain closes into a ring after ten controls,
    // with none of the six disabled fields in it.
    const std::vector<std::string> unticked = {"pic_skin",   "chk_face",     "chk_jacket", "chk_pants",
                                               "chk_pocket", "chk_shoes",    "chk_hands",  "but_cancel",
                                               "but_import", "but_loadskin", "pic_skin"};
    EXPECT_EQ(tab_chain(static_cast<int>(unticked.size())), unticked);

    // Pocket is ticked before jacket on purpose: the expected chain still has txt_jacket first, so
    // the order comes from the layout and not from the order of ticking.
    QTest::mouseClick(chk("pocket"), Qt::LeftButton);
    QTest::mouseClick(chk("jacket"), Qt::LeftButton);
    // tab_chain() starts from the current focus, so it is put back on the picture to give the list
    // a known first entry.
    control<QWidget>("pic_skin")->setFocus();
    const std::vector<std::string> two_ticked = {"pic_skin",   "chk_face",   "chk_jacket", "chk_pants",
                                                 "chk_pocket", "chk_shoes",  "chk_hands",  "txt_jacket",
                                                 "txt_pocket", "but_cancel", "but_import", "but_loadskin"};
    EXPECT_EQ(tab_chain(static_cast<int>(two_ticked.size())), two_ticked);
    click("but_cancel");
}

TEST_F(ImportDialogTest, TickingEnablesAnEmptyFieldAndUntickingErasesTheName) {
    open();
    QTest::mouseClick(chk("face"), Qt::LeftButton);
    EXPECT_TRUE(chk("face")->isChecked());
    EXPECT_TRUE(txt("face")->isEnabled());
    EXPECT_EQ(txt("face")->text(), "");
    QTest::keyClicks(txt("face"), "my face");
    EXPECT_EQ(txt("face")->text(), "my face");

    QTest::mouseClick(chk("face"), Qt::LeftButton);
    EXPECT_FALSE(chk("face")->isChecked());
    EXPECT_FALSE(txt("face")->isEnabled());
    EXPECT_EQ(txt("face")->text(), "");

    // Ticking a third time shows that the erased name is really gone and is not brought back with
    // the row.
    QTest::mouseClick(chk("face"), Qt::LeftButton);
    EXPECT_TRUE(txt("face")->isEnabled());
    EXPECT_EQ(txt("face")->text(), "");

    // The space bar on a focused box does the same, and the focus stays on the box.
    chk("hands")->setFocus();
    QTest::keyClick(chk("hands"), Qt::Key_Space);
    EXPECT_TRUE(chk("hands")->isChecked());
    EXPECT_TRUE(txt("hands")->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), chk("hands"));
    QTest::keyClicks(txt("hands"), "x");
    chk("hands")->setFocus();
    QTest::keyClick(chk("hands"), Qt::Key_Space);
    EXPECT_FALSE(chk("hands")->isChecked());
    EXPECT_FALSE(txt("hands")->isEnabled());
    EXPECT_EQ(txt("hands")->text(), "");
    click("but_cancel");
}

// Escape does nothing, wherever the focus is: no button answers to it, the dialog
// stays open with what was typed and the main window takes no input. Enter acts
// only on the button that has the focus.
TEST_F(ImportDialogTest, EscapeDoesNothingAndEnterActsOnTheFocusedButtonOnly) {
    // Covers each kind of control that can hold the focus: the picture, a name field, a check box
    // and buttons. Each pass opens a new dialog on the same main window and ends it with Cancel.
    const char* const focus_on[] = {"pic_skin", "txt_face", "chk_jacket", "but_import", "but_loadskin"};
    for (const char* name : focus_on) {
        SCOPED_TRACE(name);
        frm_import* d = open();
        tick_and_type("face", "abc");
        // Return in a name field must not trigger a button, so neither an import nor a cancel may
        // happen here.
        QTest::keyClick(txt("face"), Qt::Key_Return);
        EXPECT_FALSE(closed());
        EXPECT_EQ(txt("face")->text(), "abc");
        const auto before = snapshot();
        auto* focus = d->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(focus, nullptr);
        focus->setFocus();
        // Stops the pass if the focus did not arrive; otherwise the Escape check would say nothing
        // about the control named in the trace.
        ASSERT_EQ(QApplication::focusWidget(), focus);
        QTest::keyClick(focus, Qt::Key_Escape);
        ASSERT_FALSE(closed());
        EXPECT_EQ(main_->open_window(), d);
        EXPECT_TRUE(d->isVisible());
        EXPECT_FALSE(main_->takes_input());
        EXPECT_EQ(txt("face")->text(), "abc");
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(cvx::DialogSeam::messages().empty());
        click("but_cancel");
        EXPECT_TRUE(closed());
        EXPECT_EQ(list_entries(PartCategory::Face), (std::vector<std::string>{"Angry", "bored", "normal"}));
    }

    open();
    const auto before = snapshot();
    // The counterpart to Return in the name field: with the focus on the button itself, the same
    // key does press it.
    button("but_cancel")->setFocus();
    QTest::keyClick(button("but_cancel"), Qt::Key_Return);
    EXPECT_TRUE(closed());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ImportDialogTest, ACloseRequestFromOutsideGivesTheMainWindowBackAndWritesNothing) {
    frm_import* d = open();
    tick_and_type("face", "abc");
    const auto before = snapshot();
    // Goes through the widget's close path without any button of the dialog. The pointer d must
    // not be used after the closed() check below, which runs the deletion.
    d->close();
    EXPECT_TRUE(closed());
    EXPECT_TRUE(main_->isVisible());
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(cvx::DialogSeam::messages().empty());
}

// ---------------------------------------------------------------------------
// Importing

TEST_F(ImportDialogTest, NothingToImportShowsItsMessageWritesNothingAndCloses) {
    // Two ways to have nothing to import: no row ticked, and rows ticked but left without a name.
    // Both must end with the same message and a closed dialog.
    for (bool ticked_without_name : {false, true}) {
        SCOPED_TRACE(ticked_without_name);
        open();
        if (ticked_without_name) {
            QTest::mouseClick(chk("face"), Qt::LeftButton);
            QTest::mouseClick(chk("shoes"), Qt::LeftButton);
        }
        const auto before = snapshot();
        const auto face = list_entries(PartCategory::Face);
        EXPECT_EQ(import_and_read_message(), "No skin parts have been imported!");
        EXPECT_TRUE(closed());
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(list_entries(PartCategory::Face), face);
    }
}

TEST_F(ImportDialogTest, OneFaceFromTheDefaultSkinIsWrittenListedAndShown) {
    frm_main& w = start();
    // Texts the lists show before the import: picked, typed and the initial ones.
    pick_with_mouse(combo("com_jacket"), 0);
    // Typed text that need not match any entry is the hard case for a refresh: refilling a combo
    // box could easily replace it with an entry or clear it.
    combo("com_pants")->setEditText(QStringLiteral("typed pants"));
    std::array<std::string, cvx::kCategoryCount> texts;
    for (PartCategory c : cvx::kAllCategories) texts[category_index(c)] = w.lists().current_text(c);
    // Taken after the pick and the typing, so the later comparison shows only what the import
    // itself did to the canvas.
    const QImage canvas = w.canvas().image();

    open();
    tick_and_type("face", "mine");
    QTest::mouseClick(chk("jacket"), Qt::LeftButton);  // ticked, no name: passed over
    EXPECT_EQ(import_and_read_message(), "Skin part has been successfully imported!");
    EXPECT_TRUE(closed());

    const QByteArray bmp = file_bytes("Face/mine.gif");
    // A BMP starts with a 14-byte file header and a 40-byte info header, 54 bytes together. The
    // check stops the test before the reads at offsets 18 and 22 could run past a short or missing
    // file.
    ASSERT_GE(bmp.size(), 54);
    // The picture is stored as BMP data although its name ends in .gif, so the signature is
    // checked and not the extension.
    EXPECT_EQ(bmp.left(2), "BM");
    // Offsets 18 and 22 hold the width and height in the BMP info header.
    EXPECT_EQ(le32(bmp, 18), 128u);
    EXPECT_EQ(le32(bmp, 22), 128u);
    const cvx::Result<QImage> back = cvx::load_picture(path("Face/mine.gif").toStdString());
    ASSERT_TRUE(back.ok()) << back.message();
    EXPECT_EQ(back.value(), cvx::default_skin().copy(128, 0, 128, 128));
    // The leading \r\n proves that the name has a line of its own at the end of the file and was
    // not joined to the entry before it.
    EXPECT_TRUE(file_bytes("Face/content.txt").endsWith("\r\nmine\r\n"));
    // The jacket row was ticked without a name, so its content file must stay byte for byte as the
    // catalogue wrote it.
    EXPECT_TRUE(file_bytes("Jacket/content.txt") == "red\r\nblack\r\nBlue\r\n");

    // The lists hold what a fresh start-up gives, and keep their texts; the canvas
    // is not repainted.
    cvx::MemoryPartLists fresh;
    // Fills separate lists from the same catalogue on disk and uses them as the expected result,
    // so the refreshed lists must agree in every category and not just in Face.
    ASSERT_TRUE(cvx::fill_lists(catalogue(), fresh).ok());
    for (PartCategory c : cvx::kAllCategories) {
        SCOPED_TRACE(category_index(c));
        EXPECT_EQ(w.lists().entries(c), fresh.entries(c));
        EXPECT_EQ(w.lists().current_text(c), texts[category_index(c)]);
    }
    EXPECT_EQ(combo("com_pants")->currentText(), "typed pants");
    EXPECT_EQ(w.canvas().image(), canvas);
}

TEST_F(ImportDialogTest, SixPartsFromALoadedSkinHaveTheirSizesAndCutPixels) {
    frm_main& w = start();
    // Each pixel's colour is derived from its position, so a cut taken from the wrong place can be
    // told from the right one.
    const QImage source = position_coded(256, 256);
    ASSERT_TRUE(source.save(path("source.bmp"), "BMP"));
    frm_import* d = open();
    // The name has to be queued before the click, because the file dialog is answered while the
    // click is being handled.
    cvx::DialogSeam::set_next_file_name(path("source.bmp"));
    click("but_loadskin");
    EXPECT_EQ(d->source_skin(), source);
    EXPECT_EQ(w.canvas().image(), cvx::default_skin()) << "the dialog's skin is its own";

    // Names pair with kRows by index; the pocket gets "k" because "p" already stands for the
    // pants.
    const char* names[] = {"f", "j", "p", "k", "s", "h"};
    for (int i = 0; i < 6; ++i) tick_and_type(kRows[i], names[i]);
    EXPECT_EQ(import_and_read_message(), "Skin parts have been successfully imported!");
    EXPECT_TRUE(closed());

    // One expected cut: the file written, then the left column, top row, width and height of its
    // rectangle in the loaded skin.
    struct Expect {
        const char* file;
        int x, y, w, h;
    };
    for (const Expect& e :
         {Expect{"Face/f.gif", 128, 0, 128, 128}, Expect{"Jacket/j.gif", 0, 0, 128, 256},
          Expect{"Pants/p.gif", 128, 128, 64, 128}, Expect{"Pocket/k.gif", 228, 200, 28, 28},
          Expect{"Shoes/s.gif", 192, 128, 32, 72}, Expect{"Hands/h.gif", 224, 128, 32, 72}}) {
        SCOPED_TRACE(e.file);
        const QByteArray bmp = file_bytes(e.file);
        ASSERT_GE(bmp.size(), 54);
        EXPECT_EQ(bmp.left(2), "BM");
        EXPECT_EQ(le32(bmp, 18), static_cast<std::uint32_t>(e.w));
        EXPECT_EQ(le32(bmp, 22), static_cast<std::uint32_t>(e.h));
        // Offset 28 is the colour depth, whose low byte is enough for 24, and offset 30 is the
        // compression field, where 0 means plain uncompressed pixels.
        EXPECT_EQ(static_cast<int>(bmp[28]), 24);
        EXPECT_EQ(le32(bmp, 30), 0u);
        const cvx::Result<QImage> back = cvx::load_picture(path(e.file).toStdString());
        ASSERT_TRUE(back.ok()) << back.message();
        EXPECT_EQ(back.value(), source.copy(e.x, e.y, e.w, e.h));
    }
    // The pocket from row 200, the shoes from column 192.
    const QImage pocket = cvx::load_picture(path("Pocket/k.gif").toStdString()).value_or(QImage());
    EXPECT_EQ(pocket.pixel(0, 0), position_colour(228, 200));
    const QImage shoes = cvx::load_picture(path("Shoes/s.gif").toStdString()).value_or(QImage());
    EXPECT_EQ(shoes.pixel(0, 0), position_colour(192, 128));
    // Each list must have grown by exactly one entry over the catalogue the fixture wrote, so no
    // import is lost or listed under a second category.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(w.lists().entry_count(cvx::kImportCategories[i]),
                  static_cast<int>(default_catalogue()[cvx::kImportCategories[i]].size()) + 1);
}

TEST_F(ImportDialogTest, AnImportedPartIsPickedAndComposedLikeAnyOther) {
    frm_main& w = start();
    const QImage source = position_coded(256, 256);
    ASSERT_TRUE(source.save(path("source.bmp"), "BMP"));
    open();
    cvx::DialogSeam::set_next_file_name(path("source.bmp"));
    click("but_loadskin");
    tick_and_type("face", "aaa");
    tick_and_type("pocket", "zzz");
    EXPECT_EQ(import_and_read_message(), "Skin parts have been successfully imported!");
    ASSERT_TRUE(closed());

    QComboBox* face = combo("com_face");
    // "aaa" comes ahead of "Angry" only if the sorting ignores case; in plain byte order the
    // capital A would come first.
    ASSERT_EQ(face->itemText(0), "aaa");
    pick_with_mouse(face, 0);
    EXPECT_EQ(w.lists().current_text(PartCategory::Face), "aaa");
    EXPECT_EQ(w.canvas().image().copy(128, 0, 128, 128), source.copy(128, 0, 128, 128));

    QComboBox* pocket = combo("com_pocket");
    ASSERT_EQ(pocket->itemText(pocket->count() - 1), "zzz");
    pick_with_mouse(pocket, pocket->count() - 1);
    // Cut from row 200, painted from row 201.
    EXPECT_EQ(w.canvas().pixel(228, 201), position_colour(228, 200));
    EXPECT_EQ(w.canvas().image().copy(228, 201, 28, 28), source.copy(228, 200, 28, 28));
}

TEST_F(ImportDialogTest, ADuplicateNameReplacesThePictureAndIsListedTwice) {
    frm_main& w = start();
    const QImage source = position_coded(256, 256);
    ASSERT_TRUE(source.save(path("source.bmp"), "BMP"));
    open();
    cvx::DialogSeam::set_next_file_name(path("source.bmp"));
    click("but_loadskin");
    tick_and_type("face", "normal");
    EXPECT_EQ(import_and_read_message(), "Skin part has been successfully imported!");
    ASSERT_TRUE(closed());

    // The first "normal" is the catalogue's own entry and the last is the appended one. Existing
    // lines are not searched for the name, so both remain, while the single picture file behind
    // them now holds the new pixels.
    EXPECT_EQ(file_bytes("Face/content.txt"), "normal\r\nAngry\r\nbored\r\nnormal\r\n");
    const cvx::Result<QImage> back = cvx::load_picture(path("Face/normal.gif").toStdString());
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value(), source.copy(128, 0, 128, 128));
    EXPECT_EQ(w.lists().entries(PartCategory::Face),
              (std::vector<std::string>{"Angry", "bored", "normal", "normal"}));
}

TEST_F(ImportDialogTest, EachRefusedNameWritesNothingAndKeepsTheDialogAsTyped) {
    frm_import* d = open();
    // A second row with a good name is filled in so that the test can show that one bad name holds
    // back the whole import, not just its own row.
    tick_and_type("face", "fine");
    QTest::mouseClick(chk("hands"), Qt::LeftButton);
    const auto before = snapshot();
    const auto hands = list_entries(PartCategory::Hands);
    // The cases cover path separators, the two dot names, commas, quotes, a leading space,
    // bracketed words, control characters, and a name of 300 characters, above the 255-byte limit
    // common to file systems.
    const QString refused[] = {"a/b",
                               "a\\b",
                               ".",
                               "..",
                               "red, blue",
                               "say \"hi\"",
                               " lead",
                               "<nothing>",
                               "<loaded skin>",
                               QStringLiteral("tab\there"),
                               QStringLiteral("two\nlines"),
                               QString(300, QChar('z'))};
    for (const QString& name : refused) {
        SCOPED_TRACE(name.toStdString());
        // Typed where a person can type it; control characters arrive by pasting.
        txt("hands")->clear();
        if (name.contains('\t') || name.contains('\n'))
            txt("hands")->setText(name);
        else
            QTest::keyClicks(txt("hands"), name);
        const QString message = import_and_read_message();
        EXPECT_TRUE(message.startsWith("Row \"Hands\": the name \"")) << message.toStdString();
        EXPECT_TRUE(message.endsWith("Nothing has been imported.")) << message.toStdString();
        // ASSERT is needed here because the lines below use the dialog's controls, which no longer
        // exist if it closed.
        ASSERT_FALSE(closed());
        EXPECT_EQ(main_->open_window(), d);
        EXPECT_EQ(txt("face")->text(), "fine");
        EXPECT_TRUE(chk("hands")->isChecked());
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(list_entries(PartCategory::Hands), hands);
    }
    click("but_cancel");
    EXPECT_TRUE(closed());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ImportDialogTest, AMissingCategoryFolderIsRefusedBeforeAnythingIsWritten) {
    start();
    // The folder goes after the main window has started, so the lists were filled from a complete
    // catalogue and the import is the first to meet the gap.
    QDir(path("Pants")).removeRecursively();
    open();
    tick_and_type("face", "fine");
    tick_and_type("pants", "p");
    // The face row is valid and stands before the pants. An unchanged snapshot therefore proves
    // that all rows are checked before the first one is written.
    const auto before = snapshot();
    const QString message = import_and_read_message();
    EXPECT_TRUE(message.startsWith("Row \"Pants\": the catalogue folder \"Pants\" was not found"))
        << message.toStdString();
    EXPECT_FALSE(closed());
    EXPECT_EQ(snapshot(), before);
    click("but_cancel");
}

// A file-size limit fails writes as a full disk would.
using cvx::test::FileSizeLimit;

TEST_F(ImportDialogTest, AWriteThatFailsIsReportedAndTheRowsBeforeItStay) {
    frm_main& w = start();
    open();
    tick_and_type("face", "f");
    tick_and_type("jacket", "j");
    QString message;
    {
        // At 24 bits a pixel the face takes 54 + 128 * 128 * 3 = 49206 bytes and the jacket 54 +
        // 128 * 256 * 3 = 98358, so 60000 lies between them. The limit object lives only for this
        // block.
        FileSizeLimit limit(60000);  // the face picture fits, the jacket picture does not
        message = import_and_read_message();
    }
    EXPECT_TRUE(message.startsWith("Cannot write \"Jacket/j.gif\"")) << message.toStdString();
    // Unlike a refused name, which keeps the dialog open for correction, a failed write ends it,
    // since part of the import is already on disk.
    EXPECT_TRUE(closed());
    // The face row is complete, picture and list line both, which shows that each row is finished
    // before the next begins.
    EXPECT_EQ(file_bytes("Face/f.gif").left(2), "BM");
    EXPECT_TRUE(file_bytes("Face/content.txt").endsWith("\r\nf\r\n"));
    // The failed picture leaves no partial file behind, and its name is not added to the content
    // file, so the list never points to a missing picture.
    EXPECT_FALSE(QFile::exists(path("Jacket/j.gif")));
    EXPECT_EQ(file_bytes("Jacket/content.txt"), "red\r\nblack\r\nBlue\r\n");
    // The lists are refreshed even though the import failed part way, so the face that was written
    // can be picked at once.
    EXPECT_EQ(w.lists().entries(PartCategory::Face),
              (std::vector<std::string>{"Angry", "bored", "f", "normal"}));
}

TEST_F(ImportDialogTest, ListsThatCannotBeReadAgainAreReportedAndKeptAsTheyWere) {
    frm_main& w = start();
    const auto face = list_entries(PartCategory::Face);
    // Removed after start-up, so the first filling succeeded. The import does not write to this
    // category, so it can succeed while the refresh that follows it fails.
    QFile::remove(path("JacketAc/content.txt"));
    open();
    tick_and_type("face", "f");
    // Two boxes appear during one click, so both answers are queued in advance. The import helper
    // is not used because it expects exactly one new message.
    cvx::DialogSeam::set_next_answer(QMessageBox::Ok);
    cvx::DialogSeam::set_next_answer(QMessageBox::Ok);
    click("but_import");
    const auto& messages = cvx::DialogSeam::messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "Skin part has been successfully imported!");
    EXPECT_TRUE(messages[1].text.contains("JacketAc")) << messages[1].text.toStdString();
    EXPECT_EQ(messages[1].caption, "Corvatex");
    EXPECT_TRUE(closed());
    EXPECT_TRUE(file_bytes("Face/content.txt").endsWith("\r\nf\r\n"));
    // "f" is in the content file by now but not in the list: one unreadable category keeps the old
    // entries everywhere, so no half-refreshed set of lists is shown.
    EXPECT_EQ(w.lists().entries(PartCategory::Face), face);
}

// ---------------------------------------------------------------------------
// Cancel and "Load skin"

TEST_F(ImportDialogTest, CancelAfterLoadingAndTypingWritesNothing) {
    frm_main& w = start();
    ASSERT_TRUE(position_coded(256, 256).save(path("source.bmp"), "BMP"));
    std::array<std::vector<std::string>, cvx::kCategoryCount> lists;
    for (PartCategory c : cvx::kAllCategories) lists[category_index(c)] = w.lists().entries(c);
    const QImage canvas = w.canvas().image();
    open();
    cvx::DialogSeam::set_next_file_name(path("source.bmp"));
    click("but_loadskin");
    // Taken after the skin was saved and loaded, because source.bmp lies in the same folder and
    // would otherwise count as a change.
    const auto before = snapshot();
    tick_and_type("face", "f");
    tick_and_type("hands", "h");
    click("but_cancel");
    EXPECT_TRUE(closed());
    EXPECT_EQ(snapshot(), before);
    for (PartCategory c : cvx::kAllCategories) EXPECT_EQ(w.lists().entries(c), lists[category_index(c)]);
    EXPECT_EQ(w.canvas().image(), canvas);
    EXPECT_TRUE(cvx::DialogSeam::messages().empty());
}

TEST_F(ImportDialogTest, LoadSkinOffersItsFilterAndLastNameAndAFailureKeepsTheView) {
    start();
    // Neither side is 256, so the later comparison shows that the dialog keeps a loaded picture in
    // its own size, without cropping or scaling.
    const QImage source = position_coded(300, 200);
    ASSERT_TRUE(source.save(path("big.bmp"), "BMP"));
    {
        // The inner block destroys the QFile, which flushes and closes it before the dialog tries
        // to read it.
        QFile notes(path("notes.bmp"));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("this is no picture\r\n");
    }
    frm_import* d = open();
    auto* view = control<cvx::PictureBox>("pic_skin");

    // Four clicks in a fixed order: cancel, unreadable file, good picture, cancel. The request
    // checks further down rely on this order by index.
    cvx::DialogSeam::set_next_cancel();
    click("but_loadskin");
    EXPECT_EQ(d->source_skin(), cvx::default_skin());
    cvx::DialogSeam::set_next_file_name(path("notes.bmp"));
    click("but_loadskin");
    // An unreadable file leaves the skin as it was, and the empty message log checked below shows
    // that the failure is silent.
    EXPECT_EQ(d->source_skin(), cvx::default_skin());
    EXPECT_EQ(view->picture(), cvx::default_skin());
    cvx::DialogSeam::set_next_file_name(path("big.bmp"));
    click("but_loadskin");
    EXPECT_EQ(d->source_skin(), source);
    cvx::DialogSeam::set_next_cancel();
    click("but_loadskin");
    EXPECT_EQ(d->source_skin(), source);
    EXPECT_TRUE(cvx::DialogSeam::messages().empty());

    const auto& requests = cvx::DialogSeam::file_requests();
    ASSERT_EQ(requests.size(), 4u);
    for (const auto& r : requests) {
        EXPECT_EQ(r.accept_mode, QFileDialog::AcceptOpen);
        EXPECT_EQ(r.name_filters, QStringList{"Graphic files (*.bmp; *.rle; *.gif; *.jpg; *.jpeg)"});
        EXPECT_EQ(r.name_patterns, (QStringList{"*.bmp", "*.rle", "*.gif", "*.jpg", "*.jpeg"}));
    }
    EXPECT_EQ(requests[0].initial_file_name, "");
    EXPECT_EQ(requests[1].initial_file_name, "");  // a cancel chose nothing
    // The last chosen name is remembered even though that file could not be loaded; what counts is
    // the choice, not the success.
    EXPECT_EQ(requests[2].initial_file_name, path("notes.bmp"));
    EXPECT_EQ(requests[3].initial_file_name, path("big.bmp"));
    EXPECT_EQ(d->file_dialog()->objectName(), "cd_loadsave");

    // A new opening starts without a name and with the default skin.
    click("but_cancel");
    ASSERT_TRUE(closed());
    // The earlier dialog was destroyed, so d is no longer usable, and the remembered name and the
    // loaded skin went with it.
    frm_import* again = open();
    EXPECT_EQ(again->source_skin(), cvx::default_skin());
    cvx::DialogSeam::set_next_cancel();
    click("but_loadskin");
    EXPECT_EQ(cvx::DialogSeam::file_requests().back().initial_file_name, "");
    click("but_cancel");
}

}  // namespace
}  // namespace cvx::test
