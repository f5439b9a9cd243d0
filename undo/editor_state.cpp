/*
 * Copies the canvas, list texts and accessory flag into one value and writes such a value back.
 */
#include "editor_state.h"

namespace cvx {

EditorState capture_state(const PartLists& lists, const SkinCanvas& canvas) {
    EditorState state;
    state.canvas = canvas.image();
    // The category's numeric value is the array index, and restore_state() must read the texts by
    // the same mapping.
    for (PartCategory c : kAllCategories) state.texts[static_cast<std::size_t>(c)] = lists.current_text(c);
    state.accessory_lists_enabled = lists.accessory_lists_enabled();
    return state;
}

void restore_state(const EditorState& state, PartLists& lists, SkinCanvas& canvas) {
    canvas.set_whole(state.canvas);
    for (PartCategory c : kAllCategories) lists.set_current_text(c, state.texts[static_cast<std::size_t>(c)]);
    lists.set_accessory_lists_enabled(state.accessory_lists_enabled);
}

}  // namespace cvx
