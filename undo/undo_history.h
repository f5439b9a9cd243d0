#pragma once
// The editor's undo and redo: a bounded list of steps, each the state before and
// after one command that changed the canvas, the lists' texts or the accessory
// lists' enabled state.
//
// Commands of one run (the picks in one list, browsed with the arrow keys, say)
// that follow each other with nothing else in between make one step, from the
// state before the first of them to the state after the last: browsing a list
// never pushes other commands out of the history.
//
// Memory: at most kMaxSteps steps; recording one more forgets the oldest. A step
// keeps two states, but a state's canvas shares its pixels with the neighbouring
// step's when they are equal (as they are when only commands change the canvas),
// so 100 steps hold about 101 canvas copies of 256 KiB (about 25 MiB), and never
// more than 200 (50 MiB).

#include <cstddef>
#include <deque>
#include <optional>

#include "editor_state.h"

namespace cvx {

class UndoHistory {
public:
    static constexpr std::size_t kMaxSteps = 100;

    // A command took the editor from `before` to `after`: drops every step that
    // could be redone and adds this one. Equal states record nothing.
    //
    // A pick in the list of category `run` joins the last step instead when that
    // step is of picks in the same list and nothing came in between: no other command, no undo or redo, no
    // end_run, and `before` is where that step ended (so nothing changed the state
    // meanwhile, typing included). The joined step then ends at `after`, and goes
    // away when that is where it began.
    void record(EditorState before, EditorState after, std::optional<PartCategory> run = std::nullopt);
    // Something else than a command happened (a save, a copy): the next command of
    // a run starts a step of its own.
    void end_run();

    bool can_undo() const { return done_ > 0; }
    bool can_redo() const { return done_ < steps_.size(); }
    // Puts back the state before the last done step; false when there is none.
    bool undo(PartLists& lists, SkinCanvas& canvas);
    // Puts back the state after the first undone step; false when there is none.
    bool redo(PartLists& lists, SkinCanvas& canvas);

    std::size_t step_count() const { return steps_.size(); }
    std::size_t undo_count() const { return done_; }
    // How many distinct canvas pixel buffers the steps hold.
    std::size_t canvas_copies() const;

private:
    struct Step {
        EditorState before, after;
    };
    std::deque<Step> steps_;
    std::size_t done_ = 0;             // steps_[0 .. done_) are done, the rest undone
    std::optional<PartCategory> run_;  // the list of the last pick recorded
    bool last_step_is_run_ = false;    // steps_.back() is that run's step, open to join
};

}  // namespace cvx
