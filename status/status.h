#pragma once
// The outcome of an operation of the editor's core: success, or why it failed, so
// that the user can act on the message alone. Most failures concern a file and
// name it with what was being done to it; a failure that concerns no file (a part
// name refused, a usage problem, a row of a recipe) carries its reason alone.
// Operations that make a value return a Result (result.h), which holds a Status
// when it fails.

#include <string>
#include <utility>

namespace cvx {

// What the program was doing with a file when it failed: the verb of the message.
enum class FileAction { Read, Write };

class Status {
public:
    Status() = default;  // success
    static Status success() { return Status(); }
    // `action` says whether `file` failed to be read or written; every caller says
    // which, so that a failed write is never reported as a failed read.
    static Status failure(FileAction action, std::string file, std::string reason) {
        Status s;
        s.ok_ = false;
        s.file_ = std::move(file);
        s.reason_ = std::move(reason);
        s.action_ = action;
        return s;
    }
    // A failure that concerns no file: `reason` is the whole message.
    static Status failure(std::string reason) {
        Status s;
        s.ok_ = false;
        s.reason_ = std::move(reason);
        return s;
    }

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }

    // The file the failure concerns (as the operation named it; empty for a failure
    // that concerns none), what was being done to it, and why it failed.
    const std::string& file() const { return file_; }
    FileAction action() const { return action_; }
    const std::string& reason() const { return reason_; }

    // One line for a message box: Cannot read "Face\normal.gif": file not found
    // (the file in the platform's spelling, files::shown_path); the reason alone
    // for a failure that names no file. Empty on success.
    std::string message() const;

private:
    bool ok_ = true;
    std::string file_;
    std::string reason_;
    FileAction action_ = FileAction::Read;
};

}  // namespace cvx
