/*
 * Checks Status through its public functions: what a success says, the exact text of each kind of
 * failure, and that the parts given to a failure come back unchanged. The tests share no state, so
 * they can run in any order.
 */
#include "status/status.h"

#include <gtest/gtest.h>

#include <string>

namespace cvx {
namespace {

TEST(Status, SuccessSaysNothing) {
    const Status s = Status::success();
    EXPECT_TRUE(s.ok());
    EXPECT_TRUE(static_cast<bool>(s));
    EXPECT_EQ(s.message(), "");
    // A default-constructed Status is the same success that the named function returns.
    EXPECT_TRUE(Status().ok());
}

// A failure about a file names it, quoted, with the verb of what was being done
// to it; a failure about no file is its reason word for word.
TEST(Status, MessagesOfEachKindOfFailure) {
    // A row holds a label, the failure and its whole expected text; a new kind of message needs
    // only a new row.
    const struct {
        const char* what;
        Status status;
        std::string message;
    } cases[] = {
        {"read", Status::failure(FileAction::Read, "Face/normal.gif", "file not found"),
         "Cannot read \"Face/normal.gif\": file not found"},
        {"write", Status::failure(FileAction::Write, "out/skin.bmp", "permission denied"),
         "Cannot write \"out/skin.bmp\": permission denied"},
        {"no file", Status::failure("it contains a comma, at which the list file ends a name"),
         "it contains a comma, at which the list file ends a name"},
        {"no file, text with quotes and colons kept",
         Status::failure("recipe.csv:3: the output \"a.bmp\" is made by line 2 already"),
         "recipe.csv:3: the output \"a.bmp\" is made by line 2 already"},
    };
    for (const auto& c : cases) {
        // The rows share the expectations below, so the label tells which row failed.
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.status.ok());
        EXPECT_FALSE(static_cast<bool>(c.status));
        EXPECT_EQ(c.status.message(), c.message);
    }
}

TEST(Status, AFailureKeepsItsParts) {
    const Status written = Status::failure(FileAction::Write, "Face/content.txt", "folder not found");
    EXPECT_EQ(written.file(), "Face/content.txt");
    EXPECT_EQ(written.action(), FileAction::Write);
    EXPECT_EQ(written.reason(), "folder not found");

    const Status refused = Status::failure("the output cell is empty");
    // The empty file name is what makes message() return the bare reason.
    EXPECT_EQ(refused.file(), "");
    EXPECT_EQ(refused.reason(), "the output cell is empty");
}

}  // namespace
}  // namespace cvx
