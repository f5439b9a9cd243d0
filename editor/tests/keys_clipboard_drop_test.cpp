// The main window's keys, its clipboard commands and dropped files, and drops on
// the import dialog's skin view: the editor's keys win over the lists' own text
// editing except a copy of selected text and a paste of plain text.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include "editor/frm_import.h"
#include "editor_fixture.h"

namespace cvx::test {
namespace {

using cvx::PartCategory;

class KeysTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        write_catalogue(default_catalogue());
        QApplication::clipboard()->clear();
    }
    QComboBox* focus_list(const char* name) {
        QComboBox* box = combo(name);
        box->setFocus();
        QApplication::processEvents();
        return box;
    }
    void expect_loaded(const QImage& picture) {
        EXPECT_TRUE(main_->canvas().image() == picture.copy(0, 0, 256, 256));
        EXPECT_TRUE(preview_pixels() == picture.copy(0, 0, 256, 256));
        for (PartCategory c : cvx::kBaseCategories)
            EXPECT_EQ(main_->lists().current_text(c), "<loaded skin>");
        EXPECT_FALSE(main_->lists().accessory_lists_enabled());
    }
};

// Each key runs its button's command, with the keyboard focus in a list.
TEST_F(KeysTest, KeysForTheFourButtons) {
    frm_main& w = start();
    focus_list("com_pants");
    cvx::DialogSeam::set_next_cancel();
    press(Qt::Key_O, Qt::ControlModifier);
    cvx::DialogSeam::set_next_cancel();
    press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(cvx::DialogSeam::file_requests().size(), 2u);
    EXPECT_EQ(cvx::DialogSeam::file_requests()[0].accept_mode, QFileDialog::AcceptOpen);
    EXPECT_EQ(cvx::DialogSeam::file_requests()[1].accept_mode, QFileDialog::AcceptSave);

    focus_list("com_face");
    press(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(w.history().undo_count(), 1u) << "Ctrl+R generated a random skin";
    EXPECT_FALSE(w.canvas().image() == cvx::default_skin());

    press(Qt::Key_I, Qt::ControlModifier);
    ASSERT_NE(qobject_cast<frm_import*>(w.open_window()), nullptr);
    EXPECT_FALSE(w.takes_input());
    // While the dialog is open the main window's keys do nothing.
    const QImage before = w.canvas().image();
    QTest::keyClick(combo("com_face"), Qt::Key_R, Qt::ControlModifier);
    QTest::keyClick(combo("com_face"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(w.canvas().image() == before);
    w.open_window()->close();
    QApplication::processEvents();
    EXPECT_TRUE(w.takes_input());
}

// In a list, Ctrl+Z is the editor's undo, not the list's: typed text stays when
// there is no step to undo, and a step is undone whole.
TEST_F(KeysTest, CtrlZInAListIsTheEditorsUndo) {
    frm_main& w = start();
    QComboBox* hands = focus_list("com_hands");
    hands->lineEdit()->selectAll();
    QTest::keyClicks(hands, "typed");
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(hands->currentText(), "typed") << "the list's own undo did not run";

    QComboBox* pants = combo("com_pants");
    pick_with_mouse(pants, 1);
    ASSERT_EQ(pants->currentText(), "jeans");
    focus_list("com_hands");
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(pants->currentText(), "dark green");
    EXPECT_EQ(hands->currentText(), "typed");
    EXPECT_TRUE(w.canvas().image() == cvx::default_skin());
}

TEST_F(KeysTest, CtrlCCopiesTheSkinOrTheSelectedTextOfAList) {
    frm_main& w = start();
    QClipboard* clipboard = QApplication::clipboard();
    QComboBox* face = focus_list("com_face");
    face->lineEdit()->deselect();
    press(Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(clipboard->mimeData()->hasImage()) << "no selection: the skin is copied";
    EXPECT_TRUE(clipboard->image().convertToFormat(QImage::Format_RGB32) == w.canvas().image());

    face->lineEdit()->setSelection(0, 3);  // "nor" of "normal"
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "nor");
    EXPECT_FALSE(clipboard->mimeData()->hasImage());

    w.findChild<QWidget*>("pic_full")->setFocus();
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(clipboard->image().convertToFormat(QImage::Format_RGB32) == w.canvas().image());
}

TEST_F(KeysTest, CtrlVLoadsAnImageOrPastesTextIntoAList) {
    frm_main& w = start();
    QClipboard* clipboard = QApplication::clipboard();

    // Nothing on the clipboard: nothing happens.
    focus_list("com_jacket");
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(combo("com_jacket")->currentText(), "black");
    EXPECT_EQ(w.history().undo_count(), 0u);

    // Text alone: the list pastes it; nothing is composed.
    clipboard->setText(QStringLiteral("red"));
    QComboBox* jacket = focus_list("com_jacket");
    jacket->lineEdit()->selectAll();
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(jacket->currentText(), "red");
    EXPECT_TRUE(w.canvas().image() == cvx::default_skin());
    EXPECT_EQ(w.history().undo_count(), 0u);

    // Text where no list has the focus: nothing.
    w.findChild<QWidget*>("pic_full")->setFocus();
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(w.canvas().image() == cvx::default_skin());

    // An image with text beside it, in a list: the image is loaded as a skin, its
    // top-left 256 x 256 pixels, and the list keeps its text.
    const QImage big = write_picture("big.png", 9, {300, 290}, "PNG");
    auto* both = new QMimeData;
    both->setImageData(big);
    both->setText(QStringLiteral("text too"));
    clipboard->setMimeData(both);
    focus_list("com_face_ac");
    press(Qt::Key_V, Qt::ControlModifier);
    expect_loaded(big);
    EXPECT_EQ(combo("com_face_ac")->currentText(), "<nothing>");
    EXPECT_EQ(w.history().undo_count(), 1u);

    // A smaller image lies on black, as a smaller loaded file does.
    const QImage small = write_picture("small.png", 3, {100, 60}, "PNG");
    clipboard->setImage(small);
    press(Qt::Key_V, Qt::ControlModifier);
    QImage expected(256, 256, QImage::Format_RGB32);
    expected.fill(Qt::black);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) expected.setPixel(x, y, small.pixel(x, y));
    EXPECT_TRUE(w.canvas().image() == expected);
}

// Drops on the main window: one local picture file anywhere on it (a list, the
// preview, a button) loads it as "Load skin" does; anything else is refused.
TEST_F(KeysTest, OnePictureFileDroppedOnTheMainWindowLoadsIt) {
    frm_main& w = start();
    struct Place {
        const char* name;
        QPoint at;
    };
    const Place places[] = {{"on the face list", {8 + 16 + 30, 8 + 40 + 10}},
                            {"on the preview", {176 + 8 + 100, 8 + 16 + 100}},
                            {"on Save skin", {176 + 144 + 50, 296 + 24 + 12}}};
    int seed = 20;
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        const QString name = QStringLiteral("drop%1.bmp").arg(seed);
        const QImage picture = write_picture(name, seed++);
        EXPECT_EQ(drop_urls(&w, place.at, {QUrl::fromLocalFile(path(name))}), Qt::CopyAction);
        expect_loaded(picture);
        EXPECT_EQ(w.last_file_name(), path(name)) << "the save dialog offers the dropped file's name";
        EXPECT_EQ(combo("com_face")->lineEdit()->text(), "<loaded skin>") << "no path typed into the list";
    }
}

TEST_F(KeysTest, OtherDropsAreRefusedAndChangeNothing) {
    frm_main& w = start();
    write_picture("a.bmp", 1);
    write_picture("b.bmp", 2);
    QFile junk(path("junk.bmp"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("no pixels here");
    junk.close();
    const QPoint on_preview(176 + 100, 8 + 100);
    struct Case {
        const char* name;
        QList<QUrl> urls;
    };
    const Case refused[] = {
        {"two files", {QUrl::fromLocalFile(path("a.bmp")), QUrl::fromLocalFile(path("b.bmp"))}},
        {"a web address", {QUrl(QStringLiteral("https://example.org/skin.bmp"))}},
        {"a folder", {QUrl::fromLocalFile(dir_.path())}},
        {"a file that does not exist", {QUrl::fromLocalFile(path("gone.bmp"))}},
        {"nothing", {}},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(drop_urls(&w, on_preview, c.urls), Qt::IgnoreAction);
    }
    // A file that is no picture is taken, and changes nothing, as in "Load skin".
    drop_urls(&w, on_preview, {QUrl::fromLocalFile(path("junk.bmp"))});
    EXPECT_TRUE(w.canvas().image() == cvx::default_skin());
    EXPECT_EQ(combo("com_face")->currentText(), "normal");
    EXPECT_TRUE(w.lists().accessory_lists_enabled());
    EXPECT_EQ(w.history().undo_count(), 0u);
    EXPECT_TRUE(cvx::DialogSeam::messages().empty());
}

// The data of a drag from a program that answers only its first request, as one
// that quits when its drag ends: asking again would wait for an answer that never
// comes.
class AnswersOnce : public QMimeData {
public:
    explicit AnswersOnce(const QString& file) { setUrls({QUrl::fromLocalFile(file)}); }
    mutable int requests = 0;

protected:
    QVariant retrieveData(const QString& type, QMetaType meta) const override {
        if (type != QLatin1String("text/uri-list")) return QMimeData::retrieveData(type, meta);
        return ++requests == 1 ? QMimeData::retrieveData(type, meta) : QVariant();
    }
};

TEST_F(KeysTest, ADroppedFileIsReadFromTheDragOnceWhenItEnters) {
    frm_main& w = start();
    const QImage picture = write_picture("once.bmp", 7);
    const AnswersOnce to_main(path("once.bmp"));
    EXPECT_EQ(drop_data(&w, {176 + 100, 8 + 100}, &to_main), Qt::CopyAction);
    expect_loaded(picture);
    EXPECT_EQ(to_main.requests, 1);

    QTest::mouseClick(w.findChild<QPushButton*>("but_import"), Qt::LeftButton);
    auto* dialog = qobject_cast<frm_import*>(w.open_window());
    ASSERT_NE(dialog, nullptr);
    const AnswersOnce to_dialog(path("once.bmp"));
    EXPECT_EQ(drop_data(dialog, {216 + 8 + 100, 8 + 16 + 100}, &to_dialog), Qt::CopyAction);
    EXPECT_TRUE(dialog->source_skin().convertToFormat(QImage::Format_RGB32) == picture);
    EXPECT_EQ(to_dialog.requests, 1);
    w.close_dialog(dialog);
}

// With the import dialog open, a file dropped on its skin view becomes its source
// skin; the main window, blocked, refuses drops; elsewhere on the dialog they are
// refused too.
TEST_F(KeysTest, ADropOnTheImportDialogsSkinViewIsItsSourceSkin) {
    frm_main& w = start();
    const QImage picture = write_picture("source.bmp", 5);
    const QList<QUrl> file{QUrl::fromLocalFile(path("source.bmp"))};
    QTest::mouseClick(w.findChild<QPushButton*>("but_import"), Qt::LeftButton);
    auto* dialog = qobject_cast<frm_import*>(w.open_window());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));

    EXPECT_EQ(drop_urls(&w, {176 + 100, 8 + 100}, file), Qt::IgnoreAction) << "the main window is blocked";
    EXPECT_TRUE(w.canvas().image() == cvx::default_skin());
    EXPECT_EQ(drop_urls(dialog, {352 + 60, 304 + 12}, file), Qt::IgnoreAction) << "on Cancel";
    EXPECT_TRUE(dialog->source_skin() == cvx::default_skin());
    EXPECT_EQ(drop_urls(dialog, {216 + 8 + 100, 8 + 16 + 100},
                        {file.front(), QUrl::fromLocalFile(path("source.bmp"))}),
              Qt::IgnoreAction)
        << "two files";

    EXPECT_EQ(drop_urls(dialog, {216 + 8 + 100, 8 + 16 + 100}, file), Qt::CopyAction);
    EXPECT_TRUE(dialog->source_skin().convertToFormat(QImage::Format_RGB32) == picture);
    EXPECT_TRUE(w.canvas().image() == cvx::default_skin()) << "the main window's skin stays";
    EXPECT_EQ(combo("com_face")->currentText(), "normal");
    EXPECT_EQ(dialog->last_file_name(), path("source.bmp"));
    w.close_dialog(dialog);
}

}  // namespace
}  // namespace cvx::test
