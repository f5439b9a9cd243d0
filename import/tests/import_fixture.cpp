#include "import_fixture.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <fstream>
#include <sstream>

namespace cvx::test {
namespace fs = std::filesystem;

void write_catalogue(const fs::path& root, const std::vector<std::string>& entries) {
    std::string content;
    for (const std::string& e : entries) content += e + "\r\n";
    for (const char* folder : {"Face", "Jacket", "Pants", "Pocket", "Shoes", "Hands", "FaceAc", "JacketAc"}) {
        fs::create_directory(root / folder);
        std::ofstream out(root / folder / "content.txt", std::ios::binary | std::ios::trunc);
        out << content;
        ASSERT_TRUE(out.good()) << folder;
    }
}

TempCatalogue::TempCatalogue(const std::vector<std::string>& entries) {
    static std::atomic<int> counter{0};
    root_ = fs::temp_directory_path() /
            ("cvx-import-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(root_);
    fs::create_directories(root_);
    write_catalogue(root_, entries);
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

QRgb position_colour(int x, int y) { return qRgb(x & 0xff, y & 0xff, (x * 7 + y * 13) & 0xff); }

QImage position_coded(int width, int height) {
    QImage img(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) img.setPixel(x, y, position_colour(x, y));
    return img;
}

}  // namespace cvx::test
