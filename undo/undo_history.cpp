/*
 * Keeps all steps in one deque split at done_: undo moves the split back and restores a before
 * state, redo restores an after state and moves it forward. record() cuts off the undone tail and
 * appends, or rewrites the last step within a run. Undo and redo close the run first.
 */
#include "undo_history.h"

#include <set>

namespace cvx {

void UndoHistory::record(EditorState before, EditorState after, std::optional<PartCategory> run) {
    const bool same_run = run && run == run_;
    if (same_run && last_step_is_run_ && done_ == steps_.size() && steps_.back().after == before) {
        Step& step = steps_.back();
        if (after == step.before) {
            // Back where the run began: the run has changed nothing.
            steps_.pop_back();
            done_ = steps_.size();
            // run_ stays set, but the step now at the back is an earlier one, so the next pick
            // must push its own.
            last_step_is_run_ = false;
            return;
        }
        if (after.canvas == step.before.canvas) after.canvas = step.before.canvas;
        step.after = std::move(after);
        return;
    }
    if (!same_run) {
        run_ = run;
        last_step_is_run_ = false;
    }
    // Comes after the run update, so even a command that changes nothing ends another list's run.
    if (before == after) return;
    // With 5 steps and done_ at 3, steps_[3] and steps_[4] go.
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
    // Equal canvases share one copy of their pixels (QImage compares the pixels
    // and shares on assignment).
    if (!steps_.empty() && steps_.back().after.canvas == before.canvas)
        before.canvas = steps_.back().after.canvas;
    if (after.canvas == before.canvas) after.canvas = before.canvas;
    steps_.push_back({std::move(before), std::move(after)});
    if (steps_.size() > kMaxSteps) steps_.pop_front();
    done_ = steps_.size();
    last_step_is_run_ = run_.has_value();
}

void UndoHistory::end_run() {
    run_.reset();
    last_step_is_run_ = false;
}

bool UndoHistory::undo(PartLists& lists, SkinCanvas& canvas) {
    end_run();
    if (!can_undo()) return false;
    --done_;
    restore_state(steps_[done_].before, lists, canvas);
    return true;
}

bool UndoHistory::redo(PartLists& lists, SkinCanvas& canvas) {
    end_run();
    if (!can_redo()) return false;
    restore_state(steps_[done_].after, lists, canvas);
    ++done_;
    return true;
}

std::size_t UndoHistory::canvas_copies() const {
    std::set<qint64> buffers;
    for (const Step& step : steps_) {
        // Images sharing one buffer have the same cacheKey(), so the set counts buffers.
        buffers.insert(step.before.canvas.cacheKey());
        buffers.insert(step.after.canvas.cacheKey());
    }
    return buffers.size();
}

}  // namespace cvx
