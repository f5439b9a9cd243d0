#include "status.h"

namespace cvx {

std::string Status::message() const {
    if (ok_) return {};
    if (file_.empty()) return reason_;
    return "Cannot " + action_ + " \"" + file_ + "\": " + reason_;
}

}  // namespace cvx
