#pragma once
// What undo and redo bring back: the canvas pixels, the eight lists' current texts
// and whether the two accessory lists are enabled.

#include <QImage>
#include <array>
#include <string>

#include "editing/part_lists.h"
#include "skin/skin_canvas.h"

namespace cvx {

struct EditorState {
    QImage canvas;  // 256 x 256, Format_RGB32; shares its pixels with the canvas it came from
    std::array<std::string, kCategoryCount> texts;
    bool accessory_lists_enabled = true;

    bool operator==(const EditorState& other) const = default;
};

EditorState capture_state(const PartLists& lists, const SkinCanvas& canvas);
// Puts `state` back: the canvas (its change callback runs once), the list texts
// (setting a text composes nothing) and the accessory lists' enabled state.
void restore_state(const EditorState& state, PartLists& lists, SkinCanvas& canvas);

}  // namespace cvx
