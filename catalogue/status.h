#pragma once
// The outcome of an operation that touches a file: success, or the file and the
// reason it failed, so that the user can act on the message alone.

#include <string>
#include <utility>

namespace cvx {

class Status {
public:
    Status() = default;  // success
    static Status success() { return Status(); }
    // `action` is the verb of the message: "read" or "write".
    static Status failure(std::string file, std::string reason, std::string action = "read") {
        Status s;
        s.ok_ = false;
        s.file_ = std::move(file);
        s.reason_ = std::move(reason);
        s.action_ = std::move(action);
        return s;
    }

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }

    // The file the failure concerns (as the operation named it) and why it failed.
    const std::string& file() const { return file_; }
    const std::string& reason() const { return reason_; }

    // One line for a message box: Cannot read "Face/normal.gif": file not found
    // Empty on success.
    std::string message() const;

private:
    bool ok_ = true;
    std::string file_;
    std::string reason_;
    std::string action_;
};

}  // namespace cvx
