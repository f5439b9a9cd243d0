/*
 * Reads each category's list file and the pictures its entries name, and gathers what is wrong as
 * findings. A CategoryCheck serves one category and is run once: it walks the list, holding those
 * findings apart until they are sorted by line, and then goes through the category folder for
 * pictures the walk did not name. The two halves share a set of named paths, so the folder can be
 * judged only after the list was walked to its end. Those paths are compared as text, which is why
 * they all have to be spelled by finding_path.
 */
#include "catalogue_check.h"

#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>
#include <unordered_map>

#include "catalogue/ascii_case.h"
#include "catalogue/catalogue.h"
#include "catalogue/file_access.h"
#include "catalogue/list_file.h"
#include "catalogue/list_text.h"
#include "catalogue/part_category.h"
#include "catalogue/part_region.h"
#include "files/message_text.h"
#include "files/path_text.h"
#include "import/part_names.h"
#include "qt_path/qt_path.h"
#include "skin/picture.h"
#include "status/result.h"
#include "status/status.h"

namespace cvx {

namespace fs = std::filesystem;

namespace {

// Masks off the alpha byte of a QRgb, so that colours compare by red, green and blue alone.
constexpr QRgb kRgb = 0xffffffu;
constexpr QRgb kWhite = 0xffffffu;

std::string quoted(const std::string& text) { return files::quoted_text(text); }

// A path as findings name it: its text (files/path_text, as the program spells
// paths) with '/' between components. (std::filesystem's own narrow strings take
// other code pages on Windows, in which a name such as "Müller" would not come back.)
std::string finding_path(const fs::path& path) {
    std::string text = files::from_fs_path(path);
    // Replaced only where the backslash is the separator: on other platforms it is an ordinary
    // character of a file name and has to stay.
    if (fs::path::preferred_separator == '\\') std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

std::string at(int x, int y) { return std::to_string(x) + ", " + std::to_string(y); }

std::string pixels(long count) { return std::to_string(count) + (count == 1 ? " pixel" : " pixels"); }

// Pixels that are neither black nor white, and the first of them.
struct PixelCount {
    long count = 0;
    int first_x = 0, first_y = 0;

    // The count before the increment singles out the first call, so the pixel kept is the first in
    // the caller's scan: topmost row, then leftmost in it.
    void add(int x, int y) {
        if (count++ == 0) {
            first_x = x;
            first_y = y;
        }
    }
    // Has a meaning only once add was called; callers use it when count is above 0.
    std::string first() const { return " (the first at " + at(first_x, first_y) + ")"; }
};

// Checks one category's list file and pictures.
class CategoryCheck {
public:
    CategoryCheck(const Catalogue& catalogue, PartCategory c, std::vector<Finding>& findings)
        : catalogue_(catalogue), c_(c), findings_(findings) {}

    void run() {
        const bool read = check_list();
        std::stable_sort(list_findings_.begin(), list_findings_.end(),
                         [](const Finding& a, const Finding& b) { return a.line < b.line; });
        findings_.insert(findings_.end(), list_findings_.begin(), list_findings_.end());
        // When the list could not be walked, named_ is empty and every picture in the folder would
        // be noted as unlisted.
        if (read) note_unlisted_pictures();
    }

private:
    // The list file and every entry of it; false when the list file names no part.
    bool check_list() {
        const fs::path list = catalogue_.resolve(list_file_path(c_));
        list_ = finding_path(list);
        const Result<std::string> read = read_whole_file(catalogue_.root() / list);
        if (!read) {
            add(0, Severity::Error, "cannot read the list file: " + read.status().reason());
            return false;
        }
        const std::string& data = read.value();
        check_line_ends(data);
        // Names are checked, and their pictures looked up, by their letters, as the
        // editor shows and opens them.
        const ListEncoding encoding = list_encoding(data);
        ListFieldReader reader(data);
        std::string name;
        // A failure here still leaves the note on line ends in place, since run passes on
        // list_findings_ whatever this method returns.
        if (!reader.read_list_field(name)) {
            add(0, Severity::Error, "the list file names no part (the editor cannot start with it)");
            return false;
        }
        for (;;) {
            // The first name was read above, so each round checks the name at hand before reading
            // on, which replaces it.
            check_entry(name_letters(name, encoding), reader.field_line());
            if (reader.at_end()) return true;
            reader.read_list_field(name);
        }
    }

    void add(int line, Severity severity, const std::string& message) {
        list_findings_.push_back({list_, line, severity, message});
    }

    void check_line_ends(const std::string& data) {
        int line = 1, first_bad = 0, bad = 0;
        std::string what;
        // Has to be called before line is counted up, as it records the current line; later calls
        // only raise the count.
        auto bad_line = [&](const char* how) {
            if (bad++ == 0) {
                first_bad = line;
                what = how;
            }
        };
        for (std::size_t i = 0; i < data.size(); ++i) {
            if (data[i] == '\r') {
                // The LF of a pair is skipped here; otherwise the next round would take it for a
                // line end of its own and count the line twice.
                if (i + 1 < data.size() && data[i + 1] == '\n')
                    ++i;
                else
                    bad_line("the line ends in CR alone, not CR LF");
                ++line;
            } else if (data[i] == '\n') {
                bad_line("the line ends in LF, not CR LF");
                ++line;
            }
        }
        if (!data.empty() && data.back() != '\n' && data.back() != '\r')
            bad_line("the last line has no line end (CR LF)");
        if (bad == 0) return;
        if (bad == 2) what += "; 1 more line does not end in CR LF either";
        if (bad > 2) what += "; " + std::to_string(bad - 1) + " more lines do not end in CR LF either";
        add(first_bad, Severity::Note, what);
    }

    // Goes from the name to its pictures and stops at the first thing that makes later checks
    // pointless: an empty name, a refused one or a repeated one ends the entry, and an entry that
    // is no accessory ends after its part picture.
    void check_entry(const std::string& name, int line) {
        if (name.empty()) {
            add(line, Severity::Error,
                "an empty name (two commas in a row, or a comma at the end of the line)");
            return;
        }
        // A name the import would refuse is the entry's one finding; its pictures,
        // where they are, count as named but are not looked into.
        const fs::path folder = catalogue_.locate(category_info(c_).folder);
        if (Status named = check_part_name(name, folder.string()); !named) {
            add(line, Severity::Error,
                quoted(name) + ": the part import would refuse this name: " + named.reason());
            named_.insert(finding_path(catalogue_.resolve(part_picture_path(c_, name))));
            if (is_accessory(c_))
                named_.insert(finding_path(catalogue_.resolve(alpha_picture_path(c_, name))));
            return;
        }

        const auto [first, added] = seen_.emplace(ascii_lowered(name), std::make_pair(line, name));
        if (!added) {
            const auto& [first_line, first_name] = first->second;
            add(line, Severity::Warning,
                quoted(name) + " is listed twice (first on line " + std::to_string(first_line) +
                    (first_name == name ? ")" : " as " + quoted(first_name) + ")"));
            return;
        }

        // An unreadable part picture does not end the entry: an accessory's alpha picture is still
        // read, checked and marked as named, and only the comparison of the two is left out
        // further down.
        const auto [part_path, part] = read_picture_of(part_picture_path, name);
        if (!part)
            add(line, Severity::Error,
                quoted(name) + ": cannot read its picture " + quoted(part_path) + ": " +
                    part.status().reason());
        else
            check_size(name, line, "picture", part_path, part.value());
        if (!is_accessory(c_)) return;

        const auto [alpha_path, alpha] = read_picture_of(alpha_picture_path, name);
        if (!alpha) {
            add(line, Severity::Error,
                quoted(name) + ": the accessory has no usable alpha picture: cannot read " +
                    quoted(alpha_path) + ": " + alpha.status().reason());
            return;
        }
        const QImage& alpha_image = alpha.value();
        check_size(name, line, "alpha picture", alpha_path, alpha_image);
        PixelCount grey;
        for (int y = 0; y < alpha_image.height(); ++y)
            for (int x = 0; x < alpha_image.width(); ++x) {
                // Any value between the two counts, even one a single step off white such as
                // 0xfefefe.
                const QRgb p = alpha_image.pixel(x, y) & kRgb;
                if (p != 0 && p != kWhite) grey.add(x, y);
            }
        if (grey.count > 0)
            add(line, Severity::Warning,
                quoted(name) + ": the alpha picture " + quoted(alpha_path) + " has " + pixels(grey.count) +
                    " neither black nor white" + grey.first());
        if (!part) return;
        const QImage& part_image = part.value();
        PixelCount dark;
        // The sizes may differ, which check_size has reported by now, so only the area both
        // pictures cover is compared; pixel must not be asked for a position outside its image.
        // For 128 x 128 and 128 x 100 that is rows 0 to 99.
        const int width = std::min(part_image.width(), alpha_image.width());
        const int height = std::min(part_image.height(), alpha_image.height());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if ((alpha_image.pixel(x, y) & kRgb) == kWhite && (part_image.pixel(x, y) & kRgb) != kWhite)
                    dark.add(x, y);
        if (dark.count > 0)
            add(line, Severity::Warning,
                quoted(name) + ": the picture " + quoted(part_path) + " is not white at " +
                    pixels(dark.count) + " where its alpha picture is white" + dark.first() +
                    "; there the accessory darkens the part below");
    }

    // Reads a picture the catalogue names and remembers that it is named.
    // The picture `path_of` gives for `name`, as read_named reads it, with the path
    // read. Where no file answers to the name's letters, the one named by its bytes
    // in the ANSI code page (ansi_file_spelling), as the editor paints it.
    std::pair<std::string, Result<QImage>> read_picture_of(std::string (*path_of)(PartCategory,
                                                                                  const std::string&),
                                                           const std::string& name) {
        std::string path = finding_path(catalogue_.resolve(path_of(c_, name)));
        Result<QImage> picture = read_named(path);
        // The second spelling is tried only when the file is absent, not when it is damaged. The
        // case is told by the text of the reason, so this string has to stay the same as the one
        // load_picture gives.
        if (!picture && picture.status().reason() == "file not found") {
            if (const std::optional<std::string> ansi = ansi_file_spelling(name)) {
                std::string copied_path = finding_path(catalogue_.resolve(path_of(c_, *ansi)));
                Result<QImage> copied = read_named(copied_path);
                // The second result counts only when it reads; otherwise the caller gets the first
                // path and its reason, so that the message names the file by the name's letters.
                if (copied) return {std::move(copied_path), std::move(copied)};
            }
        }
        return {std::move(path), std::move(picture)};
    }

    Result<QImage> read_named(const std::string& path) {
        // Entered before loading, so that a picture that is missing or damaged still counts as
        // named and a damaged one is not also noted as unlisted.
        named_.insert(path);
        return load_picture(files::from_fs_path(catalogue_.root() / files::to_fs_path(path)));
    }

    void check_size(const std::string& name, int line, const char* what, const std::string& path,
                    const QImage& image) {
        const PartRegion& region = part_region(c_);
        if (image.width() == region.part_width && image.height() == region.part_height) return;
        add(line, Severity::Warning,
            quoted(name) + ": the " + what + " " + quoted(path) + " is " + std::to_string(image.width()) +
                " x " + std::to_string(image.height()) + " pixels; " + category_info(c_).folder +
                " parts are " + std::to_string(region.part_width) + " x " +
                std::to_string(region.part_height));
    }

    // A picture in the category folder that no entry names (a part picture or, for
    // accessories, an alpha picture).
    void note_unlisted_pictures() {
        const fs::path list_file_name = files::to_fs_path(list_).filename();
        const fs::path folder = catalogue_.resolve(category_info(c_).folder);
        // A directory is iterated in no set order; the set sorts the paths, so that the notes come
        // by name.
        std::set<std::string> unlisted;
        std::error_code ec;
        // The error_code forms keep file system errors from throwing: a folder that cannot be
        // opened gives no notes, and a failure on the way ends the loop with what was gathered so
        // far.
        for (fs::directory_iterator it(catalogue_.root() / folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            const fs::path file = it->path().filename();
            if (file == list_file_name || !it->is_regular_file(ec)) continue;
            const std::string path = finding_path(folder / file);
            // The set is asked first because is_picture may have to open the file.
            if (!named_.count(path) && is_picture(finding_path(file), files::from_fs_path(it->path())))
                unlisted.insert(path);
        }
        for (const std::string& path : unlisted)
            findings_.push_back({path, 0, Severity::Note, "no list entry names this picture"});
    }

    // A file named .gif counts whatever it holds, so that a damaged one is noted too; other files
    // are judged by content. The length test keeps size() - 4 from wrapping round for names
    // shorter than four characters.
    static bool is_picture(const std::string& file, const std::string& path) {
        if (file.size() >= 4 && ascii_lowered(file.substr(file.size() - 4)) == ".gif") return true;
        QImageReader reader(cvx::path_text(path));
        // Makes the reader ignore the file's extension, so that a bitmap with an unusual ending is
        // still recognised.
        reader.setDecideFormatFromContent(true);
        const QByteArray format = reader.format();
        return format == "bmp" || format == "gif" || format == "jpeg";
    }

    const Catalogue& catalogue_;
    PartCategory c_;
    // The caller's list, which the checks of all categories append to in turn.
    std::vector<Finding>& findings_;
    std::vector<Finding> list_findings_;
    // The list file as findings name it, set by check_list; note_unlisted_pictures takes from it
    // the file name to leave out.
    std::string list_;
    std::unordered_map<std::string, std::pair<int, std::string>> seen_;  // folded name -> first
    // Paths as finding_path spells them, resolved to the names on disk.
    std::set<std::string> named_;
};

}  // namespace

const char* severity_name(Severity severity) {
    switch (severity) {
        case Severity::Error:
            return "error";
        case Severity::Warning:
            return "warning";
        case Severity::Note:
            return "note";
    }
    // Reached only by a value outside the enumeration.
    return "error";
}

// Each category gets a fresh CategoryCheck, so the same name in two categories is no repeat, and
// the findings follow the order of kAllCategories.
std::vector<Finding> check_catalogue(const Catalogue& catalogue) {
    std::vector<Finding> findings;
    for (PartCategory c : kAllCategories) CategoryCheck(catalogue, c, findings).run();
    return findings;
}

}  // namespace cvx
