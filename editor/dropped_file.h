#pragma once
// What a drag and drop on a skin view or the main window may carry: exactly one
// local file.

#include <QString>
#include <optional>

class QDropEvent;
class QMimeData;

namespace cvx {

// The path of the one local file `data` names, or nothing when it names more than
// one item, something that is not a local file (a web address, text) or a folder.
std::optional<QString> single_local_file(const QMimeData* data);

// A drop target's view of one drag: the drag is accepted while it carries one local
// file, whose path is read once when the drag enters and handed over on the drop
// (the dragging program may no longer answer once it has let go).
class FileDrag {
public:
    // For DragEnter and DragMove: accepts (as a copy) or refuses the drag.
    void follow(QDropEvent* event);
    // For Drop: the dragged file, the drop accepted as a copy (the source keeps its
    // file); or nothing, the drop refused.
    std::optional<QString> take(QDropEvent* event);

private:
    std::optional<QString> path_;
};

}  // namespace cvx
