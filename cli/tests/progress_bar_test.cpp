/*
 * Drives ProgressBar with a hand-set clock and a string stream, so the timing rules and the exact
 * bytes drawn can be checked without waiting. The tests move the fake time forward, call the bar
 * and compare what the stream received. Emptying the stream between steps leaves just the latest
 * output to compare.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/progress_bar.h"

namespace cvx::cli {
namespace {

// A clock the test sets by hand.
struct FakeClock {
    double now = 100.0;
    ProgressBar::Clock clock() {
        // The returned function holds a pointer to this object, so the FakeClock must outlive the
        // bar and stay where it is.
        return [this] { return now; };
    }
};

TEST(ProgressBar, AppearsOnlyAfterASecondAndIsWipedAtTheEnd) {
    FakeClock time;
    std::ostringstream out;
    ProgressBar bar(out, 10, true, time.clock());
    time.now += 0.9;
    bar.update(3);
    EXPECT_EQ(out.str(), "") << "a run shorter than a second shows nothing";
    time.now += 0.2;
    bar.update(4);
    // The bar is 30 cells wide: 4 of 10 steps fill 30 * 4 / 10 = 12 of them.
    EXPECT_EQ(out.str(), "\r[############                  ] 4/10");
    out.str("");
    time.now += 0.05;
    bar.update(5);
    EXPECT_EQ(out.str(), "") << "at most ten redraws a second";
    time.now += 0.06;
    // Now 0.11 s after the last draw, so a tenth of a second has passed.
    bar.update(6);
    EXPECT_EQ(out.str(), "\r[##################            ] 6/10");
    out.str("");
    bar.update(10);
    EXPECT_EQ(out.str(), "\r[##############################] 10/10") << "the last step is always drawn";
    out.str("");
    bar.finish();
    const std::string wipe = out.str();
    EXPECT_EQ(wipe.front(), '\r');
    EXPECT_EQ(wipe.back(), '\r');
    EXPECT_EQ(wipe.find_first_not_of(" \r"), std::string::npos);
    // The full bar is 38 characters; with a carriage return on either side the wipe needs at least
    // 40.
    EXPECT_GE(wipe.size(), std::string("[##############################] 10/10").size() + 2);
}

TEST(ProgressBar, MessagesWipeTheBarFirst) {
    FakeClock time;
    std::ostringstream out;
    ProgressBar bar(out, 4, true, time.clock());
    bar.message("first");
    EXPECT_EQ(out.str(), "first\n") << "nothing to wipe yet";
    time.now += 2;
    bar.update(1);
    out.str("");
    bar.message("second");
    const std::string text = out.str();
    ASSERT_GE(text.size(), 8u);
    EXPECT_EQ(text.substr(text.size() - 7), "second\n");
    EXPECT_EQ(text.substr(0, text.size() - 7).find_first_not_of(" \r"), std::string::npos);
    out.str("");
    time.now += 0.01;
    bar.update(2);
    EXPECT_EQ(out.str(), "\r[###############               ] 2/4") << "drawn again at once";
}

TEST(ProgressBar, ShowsNothingWhenDisabled) {
    FakeClock time;
    std::ostringstream out;
    ProgressBar bar(out, 4, false, time.clock());
    time.now += 5;
    bar.update(2);
    bar.message("a bad row");
    bar.finish();
    EXPECT_EQ(out.str(), "a bad row\n");
}

}  // namespace
}  // namespace cvx::cli
