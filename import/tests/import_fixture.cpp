/*
 * Builds the catalogue on disk that the import tests work on, and reads and writes files in it by
 * paths relative to its root.
 */
#include "import_fixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace cvx::test {
namespace fs = std::filesystem;

void write_catalogue(const fs::path& root, const std::vector<std::string>& entries) {
    std::string content;
    for (const std::string& e : entries) content += e + "\r\n";
    for (const char* folder : {"Face", "Jacket", "Pants", "Pocket", "Shoes", "Hands", "FaceAc", "JacketAc"}) {
        // Makes one level only, so the root must already exist.
        fs::create_directory(root / folder);
        std::ofstream out(root / folder / "content.txt", std::ios::binary | std::ios::trunc);
        out << content;
        // ASSERT_TRUE returns from its function and so needs one returning void. A constructor
        // cannot hold it, but can call this function.
        ASSERT_TRUE(out.good()) << folder;
    }
}

TempCatalogue::TempCatalogue(const std::vector<std::string>& entries) { write_catalogue(root(), entries); }

void TempCatalogue::write(const std::string& relative, const std::string& bytes) const {
    write_file(root() / relative, bytes);
}

std::string TempCatalogue::read(const std::string& relative) const { return read_file(root() / relative); }

bool TempCatalogue::exists(const std::string& relative) const { return fs::exists(root() / relative); }

std::map<std::string, std::string> TempCatalogue::snapshot() const { return file_tree(root()); }

}  // namespace cvx::test
