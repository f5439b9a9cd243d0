/*
 * Puts a failure into one line; without a file name, the reason stands alone.
 */
#include "status.h"

namespace cvx {

std::string Status::message() const {
    if (ok_) return {};
    if (file_.empty()) return reason_;
    return std::string("Cannot ") + (action_ == FileAction::Write ? "write" : "read") + " \"" + file_ +
           "\": " + reason_;
}

}  // namespace cvx
