// Undo and redo in the main window: sequences of commands (picks by mouse and by
// arrow keys, "Generate random", "Load skin", a dropped file, a pasted picture, text
// typed between them), undone and redone with the keys, each state checked against
// the canvas, the eight texts and the accessory lists' enabled state recorded along
// the way. (The history itself on plain lists: undo/tests.)
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <optional>
#include <set>
#include <variant>

#include "catalogue/part_category.h"
#include "editing/memory_part_lists.h"
#include "editor_fixture.h"
#include "undo/editor_state.h"
#include "undo/undo_history.h"

namespace cvx::test {
namespace {

using cvx::PartCategory;

// One thing the user does.
struct PickByMouse {
    PartCategory list;
    int entry;
};
struct PickByArrow {
    PartCategory list;
    Qt::Key key;
};
struct TypeText {
    PartCategory list;
    QString text;
};  // no step
struct Random {};
struct LoadFile {
    int seed;
};
struct DropFile {
    int seed;
};
struct PasteImage {
    int seed;
};
struct PickMissing {
    PartCategory list;
    int entry;
};               // its picture is gone: reported
struct Undo {};  // Ctrl+Z
struct Save {};  // "Save skin" to a new file: no step
struct Copy {};  // Ctrl+C: no step
using Action = std::variant<PickByMouse, PickByArrow, TypeText, Random, LoadFile, DropFile, PasteImage,
                            PickMissing, Undo, Save, Copy>;

struct Sequence {
    const char* name;
    std::vector<Action> actions;
};

class UndoFixture : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        write_catalogue(default_catalogue());
    }
    cvx::EditorState state() { return cvx::capture_state(main_->lists(), main_->canvas()); }

    // Runs `action`; true when it is a command (a step), false for typing and the
    // commands that are no step.
    bool run(const Action& action) {
        return std::visit(
            [this](const auto& a) -> bool {
                using A = std::decay_t<decltype(a)>;
                if constexpr (std::is_same_v<A, PickByMouse>) {
                    pick_with_mouse(combo_of(*main_, a.list), a.entry);
                } else if constexpr (std::is_same_v<A, PickByArrow>) {
                    press_arrow(combo_of(*main_, a.list), a.key);
                } else if constexpr (std::is_same_v<A, TypeText>) {
                    QComboBox* box = combo_of(*main_, a.list);
                    box->setFocus();
                    box->lineEdit()->selectAll();
                    QTest::keyClicks(box, a.text);
                    return false;
                } else if constexpr (std::is_same_v<A, Random>) {
                    QTest::mouseClick(main_->findChild<QPushButton*>("but_random"), Qt::LeftButton);
                } else if constexpr (std::is_same_v<A, LoadFile>) {
                    const QString name = QStringLiteral("load%1.bmp").arg(a.seed);
                    write_picture(name, a.seed);
                    cvx::DialogSeam::set_next_file_name(path(name));
                    QTest::mouseClick(main_->findChild<QPushButton*>("but_load"), Qt::LeftButton);
                } else if constexpr (std::is_same_v<A, DropFile>) {
                    const QString name = QStringLiteral("drop%1.bmp").arg(a.seed);
                    write_picture(name, a.seed);
                    EXPECT_EQ(drop_urls(main_.get(), {300, 100}, {QUrl::fromLocalFile(path(name))}),
                              Qt::CopyAction);
                } else if constexpr (std::is_same_v<A, PasteImage>) {
                    QApplication::clipboard()->setImage(
                        write_picture("paste.png", a.seed, {300, 280}, "PNG"));
                    main_->findChild<QWidget*>("pic_full")->setFocus();
                    press(Qt::Key_V, Qt::ControlModifier);
                } else if constexpr (std::is_same_v<A, PickMissing>) {
                    QComboBox* box = combo_of(*main_, a.list);
                    const QString picture = path(QString::fromLatin1(cvx::category_info(a.list).folder) +
                                                 "/" + box->itemText(a.entry) + ".gif");
                    EXPECT_TRUE(QFile::rename(picture, picture + ".away"));
                    cvx::DialogSeam::set_next_answer(QMessageBox::Ok);
                    pick_with_mouse(box, a.entry);
                    EXPECT_EQ(cvx::DialogSeam::messages().size(), 1u);
                    EXPECT_TRUE(QFile::rename(picture + ".away", picture));
                } else if constexpr (std::is_same_v<A, Undo>) {
                    press(Qt::Key_Z, Qt::ControlModifier);
                    return false;
                } else if constexpr (std::is_same_v<A, Save>) {
                    cvx::DialogSeam::set_next_file_name(path(QStringLiteral("saved%1.bmp").arg(++saves_)));
                    QTest::mouseClick(main_->findChild<QPushButton*>("but_save"), Qt::LeftButton);
                    return false;
                } else if constexpr (std::is_same_v<A, Copy>) {
                    main_->findChild<QWidget*>("pic_full")->setFocus();
                    press(Qt::Key_C, Qt::ControlModifier);
                    return false;
                }
                QApplication::processEvents();
                return true;
            },
            action);
    }

    void expect_state(const cvx::EditorState& expected, const std::string& where) {
        SCOPED_TRACE(where);
        const cvx::EditorState now = state();
        EXPECT_TRUE(now.canvas == expected.canvas) << "canvas";
        EXPECT_EQ(now.texts, expected.texts);
        EXPECT_EQ(now.accessory_lists_enabled, expected.accessory_lists_enabled);
        EXPECT_TRUE(preview_pixels() == expected.canvas) << "preview";
    }

    int saves_ = 0;
};

class UndoTest : public UndoFixture, public ::testing::WithParamInterface<Sequence> {};

TEST_P(UndoTest, EachStepUndoesAndRedoesToTheStatesRecordedAlongTheWay) {
    start();
    // before[k] and after[k]: the states around the k-th command.
    std::vector<cvx::EditorState> before, after;
    for (const Action& action : GetParam().actions) {
        cvx::EditorState was = state();
        if (!run(action)) continue;
        cvx::EditorState is = state();
        ASSERT_FALSE(is == was) << "command " << before.size() << " changed nothing";
        before.push_back(std::move(was));
        after.push_back(std::move(is));
    }
    const int n = static_cast<int>(before.size());
    ASSERT_EQ(static_cast<int>(main_->history().undo_count()), n);

    // Undo with Ctrl+Z from whatever widget has the focus, a list included.
    for (int k = n - 1; k >= 0; --k) {
        press(Qt::Key_Z, Qt::ControlModifier);
        expect_state(before[static_cast<std::size_t>(k)], "undo of command " + std::to_string(k));
    }
    press(Qt::Key_Z, Qt::ControlModifier);  // nothing left to undo
    expect_state(before.front(), "one undo too many");

    // Redo, with both keys in turn.
    for (int k = 0; k < n; ++k) {
        if (k % 2 == 0)
            press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        else
            press(Qt::Key_Y, Qt::ControlModifier);
        expect_state(after[static_cast<std::size_t>(k)], "redo of command " + std::to_string(k));
    }
    press(Qt::Key_Y, Qt::ControlModifier);  // nothing left to redo
    expect_state(after.back(), "one redo too many");

    // Undo half way, then a new command: nothing is left to redo, and undo goes back
    // through the new command to the states before it.
    const int kept = n / 2;
    for (int k = n; k > kept; --k) press(Qt::Key_Z, Qt::ControlModifier);
    const cvx::EditorState before_new = state();
    run(Random{});
    const cvx::EditorState after_new = state();
    press(Qt::Key_Y, Qt::ControlModifier);
    expect_state(after_new, "redo after a new command");
    press(Qt::Key_Z, Qt::ControlModifier);
    expect_state(before_new, "undo of the new command");
    if (kept > 0) {
        press(Qt::Key_Z, Qt::ControlModifier);
        expect_state(before[static_cast<std::size_t>(kept - 1)], "undo before the new command");
    }
}

const Sequence kSequences[] = {
    {"PicksWithTheAccessoryCascade",
     {PickByMouse{PartCategory::FaceAc, 1}, PickByMouse{PartCategory::Face, 0},
      PickByArrow{PartCategory::Jacket, Qt::Key_Down}, PickByMouse{PartCategory::JacketAc, 2},
      PickByArrow{PartCategory::FaceAc, Qt::Key_Up}}},
    {"TypedTextComesBackWithTheStepAfterIt",
     {PickByMouse{PartCategory::Pants, 1}, TypeText{PartCategory::Hands, "half typed"},
      PickByMouse{PartCategory::Face, 2}, TypeText{PartCategory::Pants, "more"},
      PickByArrow{PartCategory::Shoes, Qt::Key_Down}}},
    {"LoadsDisableTheAccessoryListsAndPicksEnableThem",
     {LoadFile{1}, PickByMouse{PartCategory::Face, 1}, PickByMouse{PartCategory::Jacket, 0},
      PickByMouse{PartCategory::Pants, 0}, PickByMouse{PartCategory::Pocket, 0},
      PickByMouse{PartCategory::Shoes, 0}, PickByMouse{PartCategory::Hands, 1}}},
    {"RandomDropAndPaste",
     {Random{}, DropFile{2}, PickByArrow{PartCategory::Hands, Qt::Key_Down}, PasteImage{3}, Random{},
      LoadFile{4}}},
    {"APickThatFailsHalfWayIsAStepToo",
     {PickByMouse{PartCategory::FaceAc, 2}, PickMissing{PartCategory::Face, 1},
      PickByMouse{PartCategory::Hands, 1}}},
};

INSTANTIATE_TEST_SUITE_P(Sequences, UndoTest, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return std::string(info.param.name); });

// Browsing a list: picks in one list that follow each other with nothing else in
// between are one step, undone at once back to the state before the first of
// them. `steps` gives the actions that begin a step, in order.
struct Browse {
    const char* name;
    std::vector<Action> actions;
    std::vector<std::size_t> steps;
};

void PrintTo(const Browse& browse, std::ostream* os) { *os << browse.name; }

class BrowsingTest : public UndoFixture, public ::testing::WithParamInterface<Browse> {};

TEST_P(BrowsingTest, ConsecutivePicksInOneListAreOneStep) {
    start();
    std::vector<cvx::EditorState> before;
    for (const Action& action : GetParam().actions) {
        before.push_back(state());
        run(action);
    }
    const std::vector<std::size_t>& steps = GetParam().steps;
    ASSERT_EQ(main_->history().undo_count(), steps.size());
    const cvx::EditorState last = state();
    for (auto k = steps.rbegin(); k != steps.rend(); ++k) {
        press(Qt::Key_Z, Qt::ControlModifier);
        expect_state(before[*k], "undo of the step that began at action " + std::to_string(*k));
    }
    for (std::size_t k = 0; k < steps.size(); ++k) press(Qt::Key_Y, Qt::ControlModifier);
    expect_state(last, "all redone");
}

constexpr auto kDown = Qt::Key_Down;
constexpr auto kUp = Qt::Key_Up;
constexpr auto kFace = PartCategory::Face;
constexpr auto kJacket = PartCategory::Jacket;

// The lists as the default catalogue fills them: faces Angry, bored, normal (shown
// first); jackets black (shown first), Blue, red; jacket accessories <nothing>
// (shown first), belt, badge.
const Browse kBrowsing[] = {
    {"ArrowKeysThroughAList",
     {PickByArrow{kJacket, kDown}, PickByArrow{kJacket, kDown}, PickByArrow{kJacket, kUp},
      PickByArrow{kJacket, kUp}, PickByArrow{kJacket, kDown}},
     {0}},
    {"MouseAndKeysInOneList", {PickByMouse{kFace, 0}, PickByArrow{kFace, kDown}, PickByMouse{kFace, 2}}, {0}},
    {"AnotherListInBetween",
     {PickByArrow{kFace, kUp}, PickByArrow{kFace, kUp}, PickByArrow{kJacket, kDown},
      PickByArrow{kFace, kDown}},
     {0, 2, 3}},
    {"AnAccessoryAndItsBase",
     {PickByArrow{PartCategory::JacketAc, kDown}, PickByArrow{kJacket, kDown},
      PickByArrow{PartCategory::JacketAc, kDown}},
     {0, 1, 2}},
    {"TypingInBetween", {PickByArrow{kFace, kUp}, TypeText{kFace, "typed"}, PickByMouse{kFace, 1}}, {0, 2}},
    {"ACommandInBetween", {PickByArrow{kFace, kUp}, LoadFile{1}, PickByMouse{kFace, 0}}, {0, 1, 2}},
    {"ASaveInBetween", {PickByArrow{kFace, kUp}, Save{}, PickByArrow{kFace, kUp}}, {0, 2}},
    {"ACopyInBetween", {PickByArrow{kFace, kUp}, Copy{}, PickByArrow{kFace, kUp}}, {0, 2}},
    {"AnUndoInBetween",
     {PickByArrow{kFace, kUp}, PickByArrow{kFace, kUp}, Undo{}, PickByArrow{kFace, kUp}},
     {3}},
};

INSTANTIATE_TEST_SUITE_P(Lists, BrowsingTest, ::testing::ValuesIn(kBrowsing),
                         [](const auto& info) { return std::string(info.param.name); });

// Commands that change nothing are no steps: picking the entry already shown, and
// a load that cannot read its file.
TEST_F(EditorTest, ACommandThatChangesNothingIsNoStep) {
    write_catalogue(default_catalogue());
    frm_main& w = start();
    QComboBox* pants = combo("com_pants");
    pick_with_mouse(pants, pants->findText("dark green"));
    pick_with_mouse(pants, pants->findText("dark green"));
    QFile junk(path("junk.bmp"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("no pixels");
    junk.close();
    cvx::DialogSeam::set_next_file_name(path("junk.bmp"));
    QTest::mouseClick(w.findChild<QPushButton*>("but_load"), Qt::LeftButton);
    EXPECT_EQ(w.history().undo_count(), 1u) << "only the first pick repainted the pants";
}

}  // namespace
}  // namespace cvx::test
