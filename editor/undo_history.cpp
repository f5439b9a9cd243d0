/*
 * Keeps edits as before/after pairs in steps_, where done_ counts the steps in effect: undo
 * restores the step just below it, redo the one at it. Neither removes steps; recording cuts off
 * what could still be redone.
 */
#include "undo_history.h"

#include <set>

namespace cvx {

void UndoHistory::record(EditorState before, EditorState after) {
    if (before == after) return;
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
    // Equal canvases share one copy of their pixels (QImage compares the pixels
    // and shares on assignment).
    if (!steps_.empty() && steps_.back().after.canvas == before.canvas)
        before.canvas = steps_.back().after.canvas;
    if (after.canvas == before.canvas) after.canvas = before.canvas;
    steps_.push_back({std::move(before), std::move(after)});
    // Dropping the oldest step shifts the indices, so done_ is taken from the size only
    // afterwards.
    if (steps_.size() > kMaxSteps) steps_.pop_front();
    done_ = steps_.size();
}

bool UndoHistory::undo(PartLists& lists, SkinCanvas& canvas) {
    if (!can_undo()) return false;
    --done_;
    restore_state(steps_[done_].before, lists, canvas);
    return true;
}

bool UndoHistory::redo(PartLists& lists, SkinCanvas& canvas) {
    if (!can_redo()) return false;
    restore_state(steps_[done_].after, lists, canvas);
    ++done_;
    return true;
}

// Images that share their pixels have equal cache keys, so the set counts buffers, not steps.
std::size_t UndoHistory::canvas_copies() const {
    std::set<qint64> buffers;
    for (const Step& step : steps_) {
        buffers.insert(step.before.canvas.cacheKey());
        buffers.insert(step.after.canvas.cacheKey());
    }
    return buffers.size();
}

}  // namespace cvx
