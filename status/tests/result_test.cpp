#include "status/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace cvx {
namespace {

Result<int> parsed(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return Status::failure("not a whole number: " + text);
    return std::stoi(text);
}

TEST(Result, AValueIsASuccessWithoutMessage) {
    const Result<int> r = parsed("42");
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(static_cast<bool>(r));
    EXPECT_EQ(r.value(), 42);
    EXPECT_EQ(r.value_or(-1), 42);
    EXPECT_TRUE(r.status().ok());
    EXPECT_EQ(r.message(), "");
}

TEST(Result, AFailureHoldsItsStatusAndNoValue) {
    const Result<int> refused = parsed("4x");
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(static_cast<bool>(refused));
    EXPECT_FALSE(refused.status().ok());
    EXPECT_EQ(refused.status().file(), "");
    EXPECT_EQ(refused.message(), "not a whole number: 4x");
    EXPECT_EQ(refused.value_or(-1), -1);

    const Result<std::string> unread = Status::failure(FileAction::Read, "Face/content.txt",
                                                       "the list file is empty (input past end of file)");
    EXPECT_FALSE(unread.ok());
    EXPECT_EQ(unread.status().file(), "Face/content.txt");
    EXPECT_EQ(unread.status().action(), FileAction::Read);
    EXPECT_EQ(unread.status().reason(), "the list file is empty (input past end of file)");
    EXPECT_EQ(unread.message(),
              "Cannot read \"Face/content.txt\": the list file is empty (input past end of file)");
    EXPECT_EQ(unread.value_or("none"), "none");
}

// A value that cannot be copied is moved in and out; the value can be changed.
TEST(Result, HoldsValuesThatOnlyMove) {
    Result<std::unique_ptr<int>> r = std::make_unique<int>(7);
    ASSERT_TRUE(r.ok());
    *r.value() += 1;
    const std::unique_ptr<int> taken = std::move(r).value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 8);

    Result<std::vector<std::string>> lines = std::vector<std::string>{"a", "b"};
    lines.value().push_back("c");
    EXPECT_EQ(lines.value(), (std::vector<std::string>{"a", "b", "c"}));
}

// A failure replaces a value and a value a failure, status and all.
TEST(Result, AssignmentTakesTheOtherOutcome) {
    Result<int> r = parsed("5");
    r = parsed("");
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.message(), "not a whole number: ");
    r = parsed("6");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value(), 6);
    EXPECT_TRUE(r.status().ok());
}

// Asking a failure for its value, or making a failure of a success, is a fault of
// the caller: the program stops rather than going on with no value.
TEST(ResultDeathTest, MisuseStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH((void)parsed("x").value(), "");
    EXPECT_DEATH((void)Result<int>(Status::success()), "");
}

}  // namespace
}  // namespace cvx
