/*
 * Turns the outcome of a search into a first folder and its note, then reads, reports and lets the
 * user choose until a folder reads or the start-up ends. All reading and all windows go through
 * the seam, so the loop itself holds only the order of those steps.
 */
#include "catalogue_start.h"

#include <system_error>

#include "catalogue_messages.h"
#include "files/path_text.h"

namespace cvx {

namespace fs = std::filesystem;

namespace {

// `folder` in full, without ".." or links; as it is when that cannot be told.
fs::path in_full(const fs::path& folder) {
    std::error_code ec;
    fs::path canonical = fs::canonical(folder, ec);
    return ec ? folder : canonical;
}

}  // namespace

StartCatalogue start_catalogue(const CatalogueSearch& search, const fs::path& started_in) {
    return {in_full(search.found ? *search.found : started_in), describe_catalogue_search(search),
            !search.found};
}

StartCatalogue catalogue_started_in(const fs::path& folder) {
    return {folder, catalogue_read_from(CataloguePlace::CurrentFolder, folder), false};
}

std::optional<fs::path> read_start_catalogue(const StartCatalogue& start, const CatalogueStartSeam& seam) {
    fs::path folder = start.folder;
    std::string note = start.note;
    Status read = seam.read(folder);
    // `read` and `note` are both renewed at the end of each round, so the next message tells of
    // the latest choice and not of the first failure.
    while (!read) {
        const CatalogueTrouble trouble{read.message(), note,
                                       start.may_choose_another ? kChooseCatalogueQuestion : ""};
        // tell stands first in the condition so that the message is shown even when no other
        // folder may be chosen; its answer then makes no difference.
        if (!seam.tell(trouble) || !start.may_choose_another) return std::nullopt;
        const std::optional<fs::path> chosen = seam.choose_folder();
        if (!chosen) return std::nullopt;
        std::error_code ec;
        if (fs::is_directory(*chosen, ec)) {
            folder = in_full(*chosen);
            read = seam.read(folder);
        } else {
            read = Status::failure(FileAction::Read, files::from_fs_path(*chosen),
                                   "cannot be opened as a folder");
        }
        // The catalogue's folder stays the one read last when what was chosen is
        // no folder.
        note = catalogue_read_from(CataloguePlace::Chosen, folder);
    }
    return folder;
}

}  // namespace cvx
