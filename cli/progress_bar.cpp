/*
 * Draws the bar over itself with a carriage return, and blanks it before other output. The shown_
 * flag ties this together: update sets it, and wipe does nothing without it.
 */
#include "progress_bar.h"

#include <chrono>

namespace cvx::cli {

namespace {

constexpr double kShowAfter = 1.0;    // seconds
constexpr double kRedrawEvery = 0.1;  // seconds
constexpr int kWidth = 30;            // characters between the brackets

}  // namespace

double ProgressBar::steady_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

ProgressBar::ProgressBar(std::ostream& out, int total, bool enabled, Clock clock)
    : out_(out), total_(total), enabled_(enabled), clock_(std::move(clock)), start_(clock_()) {}

void ProgressBar::update(int done) {
    if (!enabled_ || total_ <= 0) return;
    const double now = clock_();
    if (now - start_ <= kShowAfter) return;
    // The final count is drawn even within the redraw interval.
    if (shown_ && now - last_draw_ < kRedrawEvery && done < total_) return;
    // Widened because done * 30 can overflow int; 7 of 20 fills 10 places. done must lie between 0
    // and total_, or a count turns negative.
    const int filled = static_cast<int>(static_cast<long long>(done) * kWidth / total_);
    out_ << '\r' << '[' << std::string(static_cast<std::size_t>(filled), '#')
         << std::string(static_cast<std::size_t>(kWidth - filled), ' ') << "] " << done << '/' << total_
         << std::flush;
    shown_ = true;
    last_draw_ = now;
}

void ProgressBar::message(const std::string& line) {
    wipe();
    out_ << line << '\n' << std::flush;
}

void ProgressBar::finish() { wipe(); }

void ProgressBar::wipe() {
    if (!shown_) return;
    // Covers the widest bar plus one: for a total of 250, 30 + 4 + 6 + 1 = 41 blanks.
    out_ << '\r' << std::string(kWidth + 4 + 2 * std::to_string(total_).size() + 1, ' ') << '\r'
         << std::flush;
    shown_ = false;
    last_draw_ = -1;
}

}  // namespace cvx::cli
