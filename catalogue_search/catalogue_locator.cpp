/*
 * Tries the possible catalogue folders in a fixed order, stops at the first usable one and records
 * why each earlier one was passed over. holds_catalogue asks only whether a list file exists,
 * while why_catalogue_does_not_read reads them all; find_catalogue uses the second only for the
 * catalogue used last. A folder that is taken is the last entry of looked_in, which
 * found_where_started relies on.
 */
#include "catalogue_locator.h"

#include <system_error>

#include "catalogue/catalogue.h"
#include "catalogue/list_file.h"
#include "catalogue/part_category.h"
#include "files/folder_copy.h"
#include "files/path_text.h"

namespace cvx {

namespace fs = std::filesystem;

namespace {

bool is_folder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// Does not follow a symbolic link, so a link whose target is gone still counts as there and no
// working copy is made in its place.
bool is_there(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

std::string why_no_catalogue(const fs::path& folder) {
    if (!is_there(folder)) return "does not exist";
    if (!is_folder(folder)) return "is not a folder";
    return "holds no catalogue";
}

}  // namespace

bool holds_catalogue(const fs::path& folder) {
    // A place that is not set comes as an empty path, as working_copy may below, and must not
    // count as a catalogue.
    if (folder.empty()) return false;
    // Found as the start-up finds the list files: any letter case.
    for (const CategoryInfo& info : kCategoryTable) {
        std::error_code ec;
        if (fs::exists(Catalogue(folder).locate(info.list_file), ec)) return true;
    }
    return false;
}

std::string why_catalogue_does_not_read(const fs::path& folder) {
    // Filled anew by each read and not looked at; only the status matters here.
    std::vector<std::string> fields;
    // Read by their full paths, so that the message names the folder too.
    const Catalogue anywhere{fs::path()};
    for (const CategoryInfo& info : kCategoryTable) {
        const Status read =
            read_list_file(anywhere, files::from_fs_path(folder) + "/" + info.list_file, fields);
        if (!read) return read.message();
    }
    return {};
}

CatalogueSearch find_catalogue(const CataloguePlaces& places) {
    CatalogueSearch search;
    auto take = [&](CataloguePlace place, const fs::path& folder) {
        search.looked_in.push_back({place, folder, {}});
        search.found = folder;
    };
    auto pass_over = [&](CataloguePlace place, const fs::path& folder, std::string why) {
        search.looked_in.push_back({place, folder, std::move(why)});
    };
    auto try_folder = [&](CataloguePlace place, const fs::path& folder) {
        if (holds_catalogue(folder))
            take(place, folder);
        else
            pass_over(place, folder, why_no_catalogue(folder));
        // The search ends as soon as a folder is taken, so found is still unset on entry and this
        // tells whether this very folder was taken.
        return search.found.has_value();
    };

    if (try_folder(CataloguePlace::CurrentFolder, places.current_folder)) return search;
    if (places.argument && try_folder(CataloguePlace::Argument, *places.argument)) return search;
    // A portable copy looks beside the program before the catalogue used last; otherwise that
    // place is tried after it, further down.
    if (places.portable && places.beside_program &&
        try_folder(CataloguePlace::BesideProgram, *places.beside_program))
        return search;
    if (places.used_last) {
        const fs::path& folder = *places.used_last;
        if (!holds_catalogue(folder)) {
            pass_over(CataloguePlace::UsedLast, folder, why_no_catalogue(folder));
        } else if (std::string why = why_catalogue_does_not_read(folder); !why.empty()) {
            pass_over(CataloguePlace::UsedLast, folder, "no longer reads: " + why);
        } else {
            take(CataloguePlace::UsedLast, folder);
            return search;
        }
    }

    if (places.portable) return search;  // a portable copy makes nothing in the user's profile
    if (places.beside_program && try_folder(CataloguePlace::BesideProgram, *places.beside_program))
        return search;

    const fs::path& working = places.working_copy;
    if (working.empty()) {
        pass_over(CataloguePlace::WorkingCopy, working, "has no place: the user's data folder is not set");
    } else if (is_there(working)) {
        // The result is not needed, as no place comes after this one.
        try_folder(CataloguePlace::WorkingCopy, working);
    } else if (!places.may_make_working_copy) {
        pass_over(CataloguePlace::WorkingCopy, working, "does not exist");
    } else if (!holds_catalogue(places.installed_starter)) {
        pass_over(CataloguePlace::WorkingCopy, working,
                  "does not exist, and there is no starter catalogue to copy at " +
                      files::from_fs_path(places.installed_starter));
    } else if (const std::string failed = files::copy_folder_whole(places.installed_starter, working);
               failed.empty()) {
        // Set only when this search did the copying; a working copy that another editor made in
        // the meantime is taken without it.
        search.made_working_copy = true;
        take(CataloguePlace::WorkingCopy, working);
    } else if (holds_catalogue(working)) {
        take(CataloguePlace::WorkingCopy, working);  // made by another editor meanwhile
    } else {
        pass_over(CataloguePlace::WorkingCopy, working, "could not be made: " + failed);
    }
    return search;
}

bool found_where_started(const CatalogueSearch& search) {
    // back() is reached only when found is set, and then take has added at least one entry.
    return search.found && search.looked_in.back().place == CataloguePlace::CurrentFolder;
}

}  // namespace cvx
