/*
 * Imports parts of a skin picture into a catalogue and rebuilds part lists from the catalogue's
 * files. import_selected_parts goes over the rows twice: the first pass only reads and stops at
 * the first problem, the second writes each row's picture and then its list entry. Both passes
 * skip the same rows and build their paths with the same helpers, so what is written is what was
 * checked. The import does not touch any PartLists, so a caller that shows them runs refresh_lists
 * afterwards.
 */
#include "part_import.h"

#include <filesystem>
#include <system_error>

#include "catalogue/catalogue.h"
#include "catalogue/file_access.h"
#include "catalogue/list_file.h"
#include "catalogue/part_category.h"
#include "catalogue/part_region.h"
#include "editing/fill_lists.h"
#include "editing/memory_part_lists.h"
#include "files/path_text.h"
#include "skin/picture.h"
#include "status/result.h"

namespace cvx {
namespace fs = std::filesystem;

namespace {

// The catalogue's folder as messages name it: in full.
std::string catalogue_folder_text(const Catalogue& catalogue) {
    // The error_code overload reports failure without throwing, and the root is then shown as it
    // was given. lexically_normal works on the text alone: "/a/b/../c" becomes "/a/c" without
    // following links.
    std::error_code ec;
    const fs::path folder = fs::absolute(catalogue.root(), ec);
    return ec ? catalogue.root().string() : folder.lexically_normal().string();
}

}  // namespace

QImage cut_part(const QImage& source, PartCategory c) {
    const PixelRect r = part_region(c).cut;
    return copy_rectangle(source, r.x, r.y, r.width, r.height);
}

Status refresh_lists(const Catalogue& catalogue, PartLists& lists) {
    MemoryPartLists fresh;
    if (Status s = fill_lists(catalogue, fresh); !s) return s;
    for (PartCategory c : kAllCategories) {
        // Saved before the clear and put back after the refill, so the result does not depend on
        // what clear_entries and add_entry do to the current text. It is put back even when no
        // entry matches it.
        const std::string text = lists.current_text(c);
        lists.clear_entries(c);
        for (const std::string& entry : fresh.entries(c)) lists.add_entry(c, entry);
        lists.set_current_text(c, text);
    }
    return Status::success();
}

std::string imported_count_message(int count) {
    if (count == 0) return "No skin parts have been imported!";
    if (count == 1) return "Skin part has been successfully imported!";
    return "Skin parts have been successfully imported!";
}

ImportResult import_selected_parts(const Catalogue& catalogue, const QImage& source, const ImportRows& rows) {
    ImportResult result;

    // Every row that would be imported is checked before anything is written.
    for (int i = 0; i < kImportRowCount; ++i) {
        const ImportRow& row = rows[i];
        // The second pass must skip by the same test, or it would write a row that was never
        // checked. check_part_name accepts an empty name, so such rows have to be passed over
        // here.
        if (!row.ticked || row.name.empty()) continue;
        const PartCategory c = kImportCategories[i];
        const std::string row_text = std::string("Row \"") + import_row_caption(c) + "\": ";
        auto refuse = [&](const std::string& why) {
            result.outcome = ImportResult::Outcome::Refused;
            result.refused_category = c;
            result.refusal = Status::failure(why);
            result.message = row_text + why + "\nNothing has been imported.";
            return result;
        };

        std::error_code ec;
        // locate's result is used as it stands, while the paths from resolve below are joined to
        // catalogue.root() for file access and shown without it in messages.
        const fs::path folder = catalogue.locate(import_folder_prefix(c));
        if (!fs::is_directory(folder, ec))
            return refuse(std::string("the catalogue folder \"") + category_info(c).folder +
                          "\" was not found in \"" + catalogue_folder_text(catalogue) + "\".");

        if (Status named = check_part_name(row.name, folder.string()); !named)
            return refuse("the name \"" + shown_name(row.name) + "\" cannot be used: " + named.reason() +
                          ".");

        const fs::path list = catalogue.resolve(import_list_file(c));
        const Result<std::string> data = read_whole_file(catalogue.root() / list);
        if (!data)
            return refuse("the list file \"" + list.string() +
                          "\" cannot be read: " + data.status().reason() + ".");
        // The extended text is only a trial and is dropped; the second pass adds the name through
        // append_part_name.
        if (const Result<std::string> content = list_with_name(data.value(), row.name); !content)
            return refuse("the name \"" + shown_name(row.name) + "\" cannot be added to the list file \"" +
                          list.string() + "\": " + content.status().reason() + ".");

        const fs::path picture = catalogue.resolve(import_picture_path(c, row.name));
        if (fs::exists(catalogue.root() / picture, ec) &&
            !fs::is_regular_file(catalogue.root() / picture, ec))
            return refuse("\"" + picture.string() +
                          "\" exists and is not a file, so the part cannot be written there.");
    }

    for (int i = 0; i < kImportRowCount; ++i) {
        const ImportRow& row = rows[i];
        if (!row.ticked || row.name.empty()) continue;
        const PartCategory c = kImportCategories[i];
        const std::string part_text =
            "The part \"" + shown_name(row.name) + "\" (" + import_row_caption(c) + ") has not been imported";
        // Taken before this row is written, so it speaks only of the rows finished earlier.
        const std::string before_text =
            result.imported == 0 ? "." : "; the parts imported before it stay in the catalogue.";
        auto fail = [&](const Status& s) {
            result.outcome = ImportResult::Outcome::WriteFailed;
            result.message = s.message() + ".\n" + part_text + before_text;
            return result;
        };

        // An existing file is found in any letter case: with "Red.gif" in the folder, the name
        // "red" replaces "Red.gif".
        const fs::path shown_picture = catalogue.resolve(import_picture_path(c, row.name));
        const fs::path picture_file = catalogue.root() / shown_picture;
        const std::string picture = files::from_fs_path(picture_file);
        std::error_code ec;
        // Must be asked before save_bmp, after which the file is there in either case.
        const bool picture_existed = fs::exists(picture_file, ec);
        // The picture goes first: if it cannot be written, the list is still untouched and names
        // no part without a picture.
        if (Status s = save_bmp(cut_part(source, c), picture); !s)
            return fail(Status::failure(FileAction::Write, shown_picture.string(), s.reason()));
        if (Status s = append_part_name(catalogue, import_list_file(c), row.name); !s) {
            // A new picture that no list names would only be clutter, so it goes; a
            // picture that replaced an older one stays (the old one cannot come back).
            if (!picture_existed) fs::remove(picture_file, ec);
            return fail(s);
        }
        ++result.imported;
    }

    result.message = imported_count_message(result.imported);
    return result;
}

}  // namespace cvx
