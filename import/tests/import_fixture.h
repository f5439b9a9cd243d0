#pragma once
// A catalogue in a fresh temporary folder that is the working folder while a test
// runs, and small file helpers.

#include <QImage>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace cvx::test {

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

// Lowers the largest file size this process may write to `bytes` for its lifetime
// (writes beyond it fail with "File too large", as on a full disk).
class FileSizeLimit {
public:
    explicit FileSizeLimit(long bytes);
    ~FileSizeLimit();

private:
    unsigned long long previous_ = 0;
};

// A source skin in which every pixel tells where it lies: red = x, green = y,
// blue = a mix of both (so a shifted cut is caught).
QImage position_coded(int width, int height);
QRgb position_colour(int x, int y);

}  // namespace cvx::test
