/*
 * Builds the text of a Status afresh on each call from its stored parts; no finished message is
 * kept.
 */
#include "status.h"

#include "files/message_text.h"
#include "files/path_text.h"

namespace cvx {

std::string Status::message() const {
    if (ok_) return {};
    if (file_.empty()) return reason_;
    return std::string("Cannot ") + (action_ == FileAction::Write ? "write" : "read") + " " +
           files::quoted_text(files::shown_path(file_)) + ": " + reason_;
}

}  // namespace cvx
