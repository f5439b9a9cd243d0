#pragma once
// What a drag and drop on a skin view or the main window may carry: exactly one
// local file.

#include <QString>
#include <optional>

class QMimeData;

namespace cvx {

// The path of the one local file `data` names, or nothing when it names more than
// one item, something that is not a local file (a web address, text) or a folder.
std::optional<QString> single_local_file(const QMimeData* data);

}  // namespace cvx
