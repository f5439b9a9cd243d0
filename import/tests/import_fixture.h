#pragma once
// A catalogue in a fresh temporary folder that is the working folder while a test
// runs, and small file helpers. The faults (FileSizeLimit, ...) come from the
// shared test support.

#include <QImage>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "test_support/faults.h"

namespace cvx::test {

// Creates the eight category folders below `root` ("Face", "Jacket", ... in their
// usual spelling), each with a content.txt of `entries` lines (CR LF).
void write_catalogue(const std::filesystem::path& root, const std::vector<std::string>& entries);

class TempCatalogue {
public:
    // Creates the eight category folders ("Face", "Jacket", ... in their usual
    // spelling), each with a content.txt of `entries` lines (CR LF), and makes the
    // folder the working folder.
    explicit TempCatalogue(const std::vector<std::string>& entries = {"normal", "red"});
    ~TempCatalogue();
    TempCatalogue(const TempCatalogue&) = delete;
    TempCatalogue& operator=(const TempCatalogue&) = delete;

    const std::filesystem::path& root() const { return root_; }

    void write(const std::string& relative, const std::string& bytes) const;
    std::string read(const std::string& relative) const;
    bool exists(const std::string& relative) const;

    // Every file below the root with its content, for "nothing was written" checks.
    std::map<std::string, std::string> snapshot() const;

private:
    std::filesystem::path root_;
    std::filesystem::path previous_;
};

// A source skin in which every pixel tells where it lies: red = x, green = y,
// blue = a mix of both (so a shifted cut is caught).
QImage position_coded(int width, int height);
QRgb position_colour(int x, int y);

}  // namespace cvx::test
