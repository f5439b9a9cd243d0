#include "import_fixture.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace cvx::test {
namespace fs = std::filesystem;

TempCatalogue::TempCatalogue(const std::vector<std::string>& entries) {
    static std::atomic<int> counter{0};
    root_ = fs::temp_directory_path() /
            ("cvx-import-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(root_);
    fs::create_directories(root_);
    std::string content;
    for (const std::string& e : entries) content += e + "\r\n";
    for (const char* folder :
         {"Face", "Jacket", "Pants", "Pocket", "Shoes", "Hands", "FaceAc", "JacketAc"}) {
        fs::create_directory(root_ / folder);
        write(std::string(folder) + "/content.txt", content);
    }
    previous_ = fs::current_path();
    fs::current_path(root_);
}

TempCatalogue::~TempCatalogue() {
    std::error_code ec;
    fs::current_path(previous_, ec);
    fs::remove_all(root_, ec);
}

void TempCatalogue::write(const std::string& relative, const std::string& bytes) const {
    std::ofstream out(root_ / relative, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << relative;
}

std::string TempCatalogue::read(const std::string& relative) const {
    std::ifstream in(root_ / relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool TempCatalogue::exists(const std::string& relative) const { return fs::exists(root_ / relative); }

std::map<std::string, std::string> TempCatalogue::snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root_)) {
        const std::string rel = fs::relative(e.path(), root_).generic_string();
        files[rel] = e.is_regular_file() ? read(rel) : std::string("<folder>");
    }
    return files;
}

FileSizeLimit::FileSizeLimit(long bytes) {
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending us
    rlimit lim{};
    getrlimit(RLIMIT_FSIZE, &lim);
    previous_ = lim.rlim_cur;
    lim.rlim_cur = static_cast<rlim_t>(bytes);
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit lim{};
    getrlimit(RLIMIT_FSIZE, &lim);
    lim.rlim_cur = static_cast<rlim_t>(previous_);
    setrlimit(RLIMIT_FSIZE, &lim);
}

QRgb position_colour(int x, int y) { return qRgb(x & 0xff, y & 0xff, (x * 7 + y * 13) & 0xff); }

QImage position_coded(int width, int height) {
    QImage img(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) img.setPixel(x, y, position_colour(x, y));
    return img;
}

}  // namespace cvx::test
