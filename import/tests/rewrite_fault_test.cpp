// The import's list rewrite under faults: a write that fails part-way (a file-size
// limit at many sizes) and the process killed at many points of the rewrite. The
// list file is always either exactly as it was or exactly the old entries plus the
// new name; it is never cut or empty.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "import_fixture.h"
#include "import/part_import.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;
using test::FileSizeLimit;
using test::position_coded;
using test::TempCatalogue;

// The rewrite's temporary files beside the list file ("content.txt.tmpXXXXXX").
std::vector<fs::path> temporaries(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind("content.txt.tmp", 0) == 0) found.push_back(e.path());
    return found;
}

std::string numbered_list(int count) {
    std::string list;
    for (int i = 0; i < count; ++i) list += "part number " + std::to_string(i) + "\r\n";
    return list;
}

TEST(ListRewriteFault, WriteFailingAtManySizesLeavesTheListAsItWas) {
    TempCatalogue cat;
    const std::string before = numbered_list(300);  // about 5 KB
    cat.write("Face/content.txt", before);
    const std::string after = before + "new part\r\n";
    std::vector<long> limits = {1, 2, 13, 14, 15, 100};
    for (std::size_t f = 1; f < 24; ++f) limits.push_back(static_cast<long>(after.size() * f / 24));
    limits.push_back(static_cast<long>(after.size()) - 2);
    limits.push_back(static_cast<long>(after.size()) - 1);
    for (long limit : limits) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        Status s;
        {
            FileSizeLimit l(limit);
            s = append_part_name("face\\content.txt", "new part");
        }
        EXPECT_FALSE(s.ok());
        EXPECT_NE(s.file().find("Face/content.txt"), std::string::npos) << s.file();
        EXPECT_FALSE(s.reason().empty());
        EXPECT_EQ(cat.read("Face/content.txt"), before);
        EXPECT_TRUE(temporaries(cat.root() / "Face").empty());
    }
    Status s;
    {
        FileSizeLimit l(static_cast<long>(after.size()));
        s = append_part_name("face\\content.txt", "new part");
    }
    EXPECT_TRUE(s.ok()) << s.message();
    EXPECT_EQ(cat.read("Face/content.txt"), after);
}

// The whole import with the limit at many sizes across the part picture (a
// 49206-byte BMP) and the list (larger): the row is imported completely (picture
// and list line) exactly when both fit; otherwise its list stays as it was and no
// new picture is left behind.
TEST(ListRewriteFault, ImportAtManyFileSizeLimitsIsAllOrNothing) {
    const std::string list = numbered_list(5000);  // about 88 KB
    const std::string new_list = list + "cut\r\n";
    const long picture_size = 54 + 128 * 128 * 3;
    const long needed = std::max(picture_size, static_cast<long>(new_list.size()));
    for (long limit : {1000L, 20000L, picture_size - 1, picture_size, 60000L, 80000L, needed - 1, needed}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        TempCatalogue cat;
        cat.write("Face/content.txt", list);
        ImportRows rows;
        rows[0] = {true, "cut"};
        ImportResult r;
        {
            FileSizeLimit l(limit);
            r = import_selected_parts(position_coded(256, 256), rows);
        }
        if (limit >= needed) {
            EXPECT_EQ(r.outcome, ImportResult::Outcome::Done) << r.message;
            EXPECT_EQ(r.imported, 1);
            EXPECT_EQ(cat.read("Face/content.txt"), new_list);
            EXPECT_EQ(static_cast<long>(cat.read("Face/cut.gif").size()), picture_size);
        } else {
            EXPECT_EQ(r.outcome, ImportResult::Outcome::WriteFailed);
            EXPECT_EQ(r.imported, 0);
            const char* file = limit < picture_size ? "Face/cut.gif" : "Face/content.txt";
            EXPECT_NE(r.message.find(file), std::string::npos) << r.message;
            EXPECT_EQ(cat.read("Face/content.txt"), list);
            EXPECT_FALSE(cat.exists("Face/cut.gif"));
        }
        EXPECT_TRUE(temporaries(cat.root() / "Face").empty());
        for (const auto& e : fs::directory_iterator(cat.root() / "Face"))
            EXPECT_TRUE(e.path().filename() == "content.txt" || e.path().filename() == "cut.gif") << e.path();
    }
}

// True while `pid` has not ended (it is not reaped here).
bool still_running(pid_t pid) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

// A child process appends a name to a large list file and is killed with SIGKILL:
// as soon as the temporary file appears, once it holds the whole new list (before
// the rename), or after fixed delays. Afterwards the list holds either the old
// entries or the old entries and the new name, exactly.
TEST(ListRewriteFault, KilledAtManyPointsLeavesTheOldOrTheNewListWhole) {
    TempCatalogue cat;
    const std::string before = numbered_list(150000);  // about 3 MB
    const std::string after = before + "new part\r\n";
    const fs::path folder = cat.root() / "Face";

    enum class When { TemporaryAppears, TemporaryComplete, Delay };
    struct KillPoint {
        When when;
        int delay_ms;
    };
    const KillPoint points[] = {{When::TemporaryAppears, 0}, {When::TemporaryComplete, 0}, {When::Delay, 0},
                                {When::Delay, 5},           {When::Delay, 20},            {When::Delay, 50},
                                {When::Delay, 120}};
    int killed = 0;
    for (const KillPoint& point : points) {
        SCOPED_TRACE("kill point " + std::to_string(static_cast<int>(point.when)) + ", " +
                     std::to_string(point.delay_ms) + " ms");
        cat.write("Face/content.txt", before);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) _exit(append_part_name("face\\content.txt", "new part").ok() ? 0 : 1);

        auto temporary_size = [&]() -> std::uintmax_t {
            std::error_code ec;
            for (const fs::path& p : temporaries(folder)) {
                const auto size = fs::file_size(p, ec);
                if (!ec) return size + 1;  // 0: no temporary file yet
            }
            return 0;
        };
        if (point.when == When::Delay) {
            std::this_thread::sleep_for(std::chrono::milliseconds(point.delay_ms));
        } else {
            const std::uintmax_t wanted = point.when == When::TemporaryAppears ? 1 : after.size() + 1;
            while (temporary_size() < wanted && still_running(pid))
                std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        if (WIFSIGNALED(status)) {
            ++killed;
        } else {
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }

        const std::string now = cat.read("Face/content.txt");
        EXPECT_TRUE(now == before || now == after) << "the list has " << now.size() << " bytes";
        if (WIFEXITED(status)) {
            EXPECT_EQ(now, after);
        }
        // A killed rewrite cannot remove its temporary file; clear it for the next.
        for (const fs::path& p : temporaries(folder)) fs::remove(p);
    }
    EXPECT_GE(killed, 2);  // at least the two kills keyed to the temporary file
}

}  // namespace
}  // namespace cvx
