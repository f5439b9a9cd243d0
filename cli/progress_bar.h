#pragma once
// A one-line progress bar on a terminal, for runs long enough to wait for: it
// appears only once a run has taken more than a second, redraws at most ten times
// a second, and is wiped before any other message and at the end.

#include <functional>
#include <ostream>
#include <string>

namespace cvx::cli {

class ProgressBar {
public:
    using Clock = std::function<double()>;  // seconds, from any fixed point

    // `enabled` is false when the stream is no terminal: then it shows nothing.
    ProgressBar(std::ostream& out, int total, bool enabled, Clock clock = steady_seconds);

    // `done` of the total are finished.
    void update(int done);
    // Prints a line of its own (the bar is wiped first and drawn again at the next
    // update).
    void message(const std::string& line);
    // Wipes the bar.
    void finish();

    static double steady_seconds();

private:
    void wipe();

    std::ostream& out_;
    int total_;
    bool enabled_;
    Clock clock_;
    double start_;
    double last_draw_ = -1;
    bool shown_ = false;
};

}  // namespace cvx::cli
