#pragma once
// The outcome of an operation that makes a value: the value, or the Status that
// says why there is none. Operations without a value return a Status.
//
//   Result<std::string> read = read_whole_file(path);
//   if (!read) return read.status();  // Cannot read "x": file not found
//   use(read.value());

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "status.h"

namespace cvx {

template <typename T>
class Result {
public:
    // Success, holding `value`.
    Result(T value) : value_(std::move(value)) {}
    // Failure: `failure` says why there is no value. It must be a failure: a
    // success without a value is a fault of the caller, which stops the program.
    Result(Status failure) : status_(std::move(failure)) {
        if (status_.ok()) std::abort();
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    // The value. Asking a failure for it is a fault of the caller, which stops the
    // program; value_or gives a stand-in instead.
    T& value() & {
        stop_unless_ok();
        return *value_;
    }
    const T& value() const& {
        stop_unless_ok();
        return *value_;
    }
    T&& value() && {
        stop_unless_ok();
        return std::move(*value_);
    }
    // The value, or `fallback` on failure.
    T value_or(T fallback) const& { return ok() ? *value_ : std::move(fallback); }

    // Success, or why there is no value (its file, reason and message).
    const Status& status() const { return status_; }
    // The failure's message (Status::message); empty on success.
    std::string message() const { return status_.message(); }

private:
    void stop_unless_ok() const {
        if (!ok()) std::abort();
    }

    std::optional<T> value_;
    Status status_;
};

}  // namespace cvx
