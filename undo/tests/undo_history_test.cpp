// The undo history on plain lists, without any window: its bound of steps, what a
// new step after an undo drops, runs of commands joined into one step, and the
// canvas pixels shared between consecutive steps.
#include <gtest/gtest.h>

#include <QImage>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editing/memory_part_lists.h"
#include "skin/skin_canvas.h"
#include "undo/editor_state.h"
#include "undo/undo_history.h"

namespace cvx::test {
namespace {

// The history on plain lists: one state per step, told apart by the face text and
// by one canvas pixel.
class UndoHistoryTest : public ::testing::Test {
protected:
    void command(int n) {
        cvx::EditorState before = cvx::capture_state(lists_, canvas_);
        lists_.set_current_text(PartCategory::Face, "face " + std::to_string(n));
        QImage dot(1, 1, QImage::Format_RGB32);
        dot.fill(qRgb(n & 255, n >> 8, 7));
        canvas_.paint(dot, n % 256, n / 256);
        lists_.set_accessory_lists_enabled(n % 2 == 0);
        history_.record(std::move(before), cvx::capture_state(lists_, canvas_));
    }
    cvx::MemoryPartLists lists_;
    cvx::SkinCanvas canvas_;
    cvx::UndoHistory history_;
};

TEST_F(UndoHistoryTest, KeepsTheLastHundredStepsAndForgetsOlderOnes) {
    std::vector<cvx::EditorState> states{cvx::capture_state(lists_, canvas_)};
    for (int n = 1; n <= 150; ++n) {
        command(n);
        states.push_back(cvx::capture_state(lists_, canvas_));
    }
    EXPECT_EQ(history_.step_count(), cvx::UndoHistory::kMaxSteps);
    int undone = 0;
    while (history_.undo(lists_, canvas_)) ++undone;
    EXPECT_EQ(undone, 100);
    EXPECT_TRUE(cvx::capture_state(lists_, canvas_) == states[50]) << "back to the state after step 50";
    while (history_.redo(lists_, canvas_)) ++undone;
    EXPECT_TRUE(cvx::capture_state(lists_, canvas_) == states[150]);
}

TEST_F(UndoHistoryTest, ANewStepAfterAnUndoDropsTheStepsThatCouldBeRedone) {
    for (int n = 1; n <= 5; ++n) command(n);
    ASSERT_TRUE(history_.undo(lists_, canvas_));
    ASSERT_TRUE(history_.undo(lists_, canvas_));
    EXPECT_TRUE(history_.can_redo());
    command(99);
    EXPECT_FALSE(history_.can_redo());
    EXPECT_FALSE(history_.redo(lists_, canvas_));
    EXPECT_EQ(history_.step_count(), 4u);
    EXPECT_EQ(lists_.current_text(PartCategory::Face), "face 99");
    ASSERT_TRUE(history_.undo(lists_, canvas_));
    EXPECT_EQ(lists_.current_text(PartCategory::Face), "face 3");
}

// A run of commands joins one step while nothing else comes in between; it goes
// away when the run comes back to where it began.
TEST_F(UndoHistoryTest, ARunOfCommandsIsOneStep) {
    const auto now = [&] { return cvx::capture_state(lists_, canvas_); };
    // A command of run `run` (a pick in that list; nothing: no run) that sets the face
    // text to `text`.
    const auto command = [&](const std::string& text, std::optional<PartCategory> run) {
        cvx::EditorState before = now();
        lists_.set_current_text(PartCategory::Face, text);
        history_.record(std::move(before), now(), run);
    };
    const cvx::EditorState start = now();
    for (const char* text : {"a", "b", "c", "d"}) command(text, PartCategory::Face);
    EXPECT_EQ(history_.step_count(), 1u);
    const cvx::EditorState browsed = now();
    ASSERT_TRUE(history_.undo(lists_, canvas_));
    EXPECT_TRUE(now() == start);
    ASSERT_TRUE(history_.redo(lists_, canvas_));
    EXPECT_TRUE(now() == browsed);

    // After a redo (as after an undo) the run is over: a new step.
    command("e", PartCategory::Face);
    EXPECT_EQ(history_.step_count(), 2u);
    // Another run, a command of no run, end_run and a change from outside (typing)
    // each end the run.
    command("f", PartCategory::Jacket);
    command("g", PartCategory::Face);
    EXPECT_EQ(history_.step_count(), 4u);
    command("h", std::nullopt);
    command("i", PartCategory::Face);
    EXPECT_EQ(history_.step_count(), 6u);
    history_.end_run();
    command("j", PartCategory::Face);
    EXPECT_EQ(history_.step_count(), 7u);
    lists_.set_current_text(PartCategory::Pants, "typed");
    command("k", PartCategory::Face);
    EXPECT_EQ(history_.step_count(), 8u);
    command("l", PartCategory::Face);
    EXPECT_EQ(history_.step_count(), 8u) << "the run goes on after the typed text";

    // Back to where the run began: the step goes, and the run goes on from there.
    const cvx::EditorState before_run = now();
    history_.end_run();
    command("m", PartCategory::Pants);
    command("n", PartCategory::Pants);
    EXPECT_EQ(history_.step_count(), 9u);
    command("l", PartCategory::Pants);
    EXPECT_EQ(history_.step_count(), 8u);
    EXPECT_TRUE(now() == before_run);
    command("o", PartCategory::Pants);
    EXPECT_EQ(history_.step_count(), 9u);
    ASSERT_TRUE(history_.undo(lists_, canvas_));
    EXPECT_TRUE(now() == before_run);
}

// Consecutive steps share the canvas between one step's result and the next one's
// start: the full history holds 101 canvases, not 200, also after an undo and a new
// step.
TEST_F(UndoHistoryTest, ConsecutiveStepsShareTheirCanvasPixels) {
    for (int n = 1; n <= 120; ++n) command(n);
    EXPECT_EQ(history_.canvas_copies(), cvx::UndoHistory::kMaxSteps + 1);
    for (int n = 0; n < 10; ++n) ASSERT_TRUE(history_.undo(lists_, canvas_));
    command(500);
    EXPECT_EQ(history_.step_count(), 91u);
    EXPECT_EQ(history_.canvas_copies(), 92u);
}

}  // namespace
}  // namespace cvx::test
