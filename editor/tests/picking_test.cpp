// Picking list entries composes through draw_part, by mouse and by arrow keys, for
// each of the eight lists; typing or setting a text composes nothing; a picture
// that cannot be read is reported and the editor goes on; list files in every kind
// of text show their names' letters and find their pictures by them.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include "catalogue/part_category.h"
#include "catalogue/part_region.h"
#include "editor_fixture.h"
#include "skin/picture.h"

namespace cvx::test {
namespace {

using cvx::PartCategory;

class PickingTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        write_catalogue(default_catalogue());
    }
    // The current texts of all eight lists, as the core reads them.
    std::map<PartCategory, std::string> texts() {
        std::map<PartCategory, std::string> out;
        for (PartCategory c : cvx::kAllCategories) out[c] = main_->lists().current_text(c);
        return out;
    }
};

struct PickCase {
    PartCategory category;
    int entry;  // index in list order
};

// One pick in every list, each list's own category: a wrong mapping from list to
// draw_part index paints another region.
const PickCase kPicks[] = {
    {PartCategory::Face, 0},   {PartCategory::Jacket, 2},   {PartCategory::Pants, 1},
    {PartCategory::Pocket, 1}, {PartCategory::Shoes, 1},    {PartCategory::Hands, 0},
    {PartCategory::FaceAc, 1}, {PartCategory::JacketAc, 2},
};

// A list file in each kind of text: its names show as their letters, and a pick
// opens the picture named by those letters (in UTF-8, as Linux names files).
struct ListTextCase {
    const char* what;
    std::string list;                // the jacket list's bytes
    std::vector<std::string> names;  // the letters of its names, as UTF-8, in list order
};

void PrintTo(const ListTextCase& c, std::ostream* os) { *os << c.what; }

class ListTextPick : public EditorTest, public ::testing::WithParamInterface<ListTextCase> {};

TEST_P(ListTextPick, ShowsTheLettersAndAPickPaintsTheirPicture) {
    const ListTextCase& c = GetParam();
    write_catalogue(default_catalogue());
    QFile list(path("Jacket/content.txt"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(QByteArray::fromStdString(c.list));
    list.close();
    const auto& region = cvx::part_region(PartCategory::Jacket);
    for (const std::string& name : c.names) {
        QImage picture(region.part_width, region.part_height, QImage::Format_RGB32);
        picture.fill(part_colour(PartCategory::Jacket, name));
        ASSERT_TRUE(cvx::save_bmp(picture, (folder() / "Jacket" / (name + ".gif")).string()).ok());
    }
    frm_main& w = start();
    QComboBox* box = combo("com_jacket");
    ASSERT_EQ(box->count(), static_cast<int>(c.names.size()));
    for (int i = 0; i < box->count(); ++i) {
        const std::string& name = c.names[static_cast<std::size_t>(i)];
        SCOPED_TRACE(name);
        const QString shown = QString::fromStdString(name);
        EXPECT_EQ(box->itemText(i), shown);
        // Answered, should a picture be missing, so that the test goes on to fail.
        cvx::DialogSeam::reset();
        cvx::DialogSeam::set_next_answer(QMessageBox::Ok);
        pick_with_mouse(box, i);
        EXPECT_EQ(box->currentText(), shown);
        EXPECT_EQ(w.lists().current_text(PartCategory::Jacket), name);
        EXPECT_TRUE(cvx::DialogSeam::messages().empty()) << "the picture was found";
        EXPECT_EQ(w.canvas().pixel(10, 10), part_colour(PartCategory::Jacket, name));
        cvx::DialogSeam::reset();
    }
}

// "Müller" and a name of Windows-1252's own letters: curly quotes, a dash, the euro sign.
const std::string kMueller = "M\xC3\xBCller";
const std::string kCool =
    "\xE2\x80\x9C"
    "Cool\xE2\x80\x9D \xE2\x80\x93 \xE2\x82\xAC"
    "5";

INSTANTIATE_TEST_SUITE_P(
    Kinds, ListTextPick,
    ::testing::Values(ListTextCase{"Windows-1252",
                                   "M\xFCller\r\n\x93"
                                   "Cool\x94 \x96 \x80"
                                   "5\r\n",
                                   {kMueller, kCool}},
                      ListTextCase{"UTF-8", kMueller + "\r\n" + kCool + "\r\n", {kMueller, kCool}},
                      ListTextCase{
                          "UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + kMueller + "\r\n", {kMueller}},
                      ListTextCase{"pure ASCII", "Mueller\r\n", {"Mueller"}}),
    [](const auto& info) { return std::string("kind") + std::to_string(info.index); });

TEST_F(PickingTest, PickingWithTheMouseComposesThatCategory) {
    frm_main& w = start();
    for (const PickCase& pick : kPicks) {
        SCOPED_TRACE(cvx::category_info(pick.category).list_name);
        const QImage before = w.canvas().image();
        QComboBox* box = combo_of(w, pick.category);
        pick_with_mouse(box, pick.entry);
        EXPECT_EQ(main_->lists().current_text(pick.category),
                  main_->lists().entry(pick.category, pick.entry));
        EXPECT_EQ(w.canvas().image(), compose_with_core(texts(), {pick.category}, &before));
        EXPECT_NE(w.canvas().image(), before);
        EXPECT_EQ(preview_pixels(), w.canvas().image()) << "the preview shows the canvas";
    }
    EXPECT_TRUE(cvx::DialogSeam::messages().empty());
}

TEST_F(PickingTest, PickingWithTheArrowKeysComposesLikeTheMouse) {
    frm_main& w = start();
    // "black" is an entry of the jacket list ("black", "Blue", "red"): down picks "Blue".
    QComboBox* jacket = combo("com_jacket");
    QImage before = w.canvas().image();
    press_arrow(jacket, Qt::Key_Down);
    EXPECT_EQ(jacket->currentText(), "Blue");
    EXPECT_EQ(w.canvas().image(), compose_with_core(texts(), {PartCategory::Jacket}, &before));
    before = w.canvas().image();
    press_arrow(jacket, Qt::Key_Up, 2);  // "black", then the first entry again: no move
    EXPECT_EQ(jacket->currentText(), "black");
    EXPECT_EQ(w.canvas().image(), compose_with_core(texts(), {PartCategory::Jacket}, &before));

    // The face list is "Angry", "bored", "normal" and shows "normal": up picks "bored".
    QComboBox* face = combo("com_face");
    before = w.canvas().image();
    press_arrow(face, Qt::Key_Up);
    EXPECT_EQ(face->currentText(), "bored");
    EXPECT_EQ(w.canvas().image(), compose_with_core(texts(), {PartCategory::Face}, &before));

    // The face accessory: "<nothing>" first, then "glasses", "beard" in file order.
    QComboBox* face_ac = combo("com_face_ac");
    before = w.canvas().image();
    press_arrow(face_ac, Qt::Key_Down);
    EXPECT_EQ(face_ac->currentText(), "glasses");
    EXPECT_EQ(w.canvas().image(), compose_with_core(texts(), {PartCategory::FaceAc}, &before));
}

TEST_F(PickingTest, TypingOrSettingATextComposesNothing) {
    frm_main& w = start();
    const QImage before = w.canvas().image();
    QComboBox* jacket = combo("com_jacket");
    jacket->setFocus();
    jacket->lineEdit()->selectAll();
    QTest::keyClicks(jacket->lineEdit(), "red");
    QTest::keyClick(jacket->lineEdit(), Qt::Key_Return);
    QTest::keyClick(jacket->lineEdit(), Qt::Key_Enter);
    EXPECT_EQ(jacket->currentText(), "red");
    EXPECT_EQ(w.lists().current_text(PartCategory::Jacket), "red");
    EXPECT_EQ(jacket->count(), 3) << "nothing is added by typing";
    jacket->setEditText(QStringLiteral("Blue"));
    w.lists().set_current_text(PartCategory::Face, "bored");
    QApplication::processEvents();
    EXPECT_EQ(w.canvas().image(), before);

    // The typed text is what the next composition reads: picking the jacket
    // accessory repaints the jacket named by the text.
    pick_with_mouse(combo("com_jacket_ac"), 1);
    EXPECT_EQ(w.canvas().image(), compose_with_core(texts(), {PartCategory::JacketAc}, &before));
}

TEST_F(PickingTest, AnUnreadablePictureIsReportedAndTheEditorGoesOn) {
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Pants/jeans.gif"))));
    frm_main& w = start();
    const QImage before = w.canvas().image();
    cvx::DialogSeam::set_next_answer(QMessageBox::Ok);
    pick_with_mouse(combo("com_pants"), 1);
    ASSERT_EQ(combo("com_pants")->currentText(), "jeans");
    ASSERT_EQ(cvx::DialogSeam::messages().size(), 1u);
    const auto& message = cvx::DialogSeam::messages().front();
    EXPECT_EQ(message.caption, "Corvatex");
    EXPECT_EQ(message.icon, QMessageBox::Information);
    EXPECT_TRUE(message.text.contains(QStringLiteral("jeans.gif"))) << message.text.toStdString();
    EXPECT_TRUE(message.text.contains(QStringLiteral("not found"))) << message.text.toStdString();
    EXPECT_EQ(w.canvas().image(), before);
    // Still running and composing.
    EXPECT_TRUE(w.isVisible() && w.takes_input());
    pick_with_mouse(combo("com_pants"), 0);
    EXPECT_EQ(w.canvas().image(), compose_with_core(texts(), {PartCategory::Pants}, &before));
}

}  // namespace
}  // namespace cvx::test
