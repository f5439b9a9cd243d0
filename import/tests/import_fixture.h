#pragma once
// A catalogue in a fresh temporary folder. The file helpers, the test pictures and
// the faults (FileSizeLimit, ...) come from the shared test support.

#include <QImage>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "test_support/faults.h"
#include "test_support/pictures.h"
#include "test_support/temp_dir.h"

namespace cvx::test {

// Creates the eight category folders below `root` ("Face", "Jacket", ... in their
// usual spelling), each with a content.txt of `entries` lines (CR LF).
void write_catalogue(const std::filesystem::path& root, const std::vector<std::string>& entries);

class TempCatalogue {
public:
    // Creates the eight category folders ("Face", "Jacket", ... in their usual
    // spelling) in a fresh temporary folder, each with a content.txt of `entries`
    // lines (CR LF).
    explicit TempCatalogue(const std::vector<std::string>& entries = {"normal", "red"});

    const std::filesystem::path& root() const { return dir_.path(); }
    Catalogue catalogue() const { return Catalogue(root()); }

    void write(const std::string& relative, const std::string& bytes) const;
    std::string read(const std::string& relative) const;
    bool exists(const std::string& relative) const;

    // Every file below the root with its content, for "nothing was written" checks.
    std::map<std::string, std::string> snapshot() const;

private:
    TempDir dir_;
};

}  // namespace cvx::test
