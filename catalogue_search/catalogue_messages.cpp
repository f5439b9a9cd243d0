/*
 * Puts the outcome of a catalogue search into words for the user. A single helper words the
 * passing over of the catalogue used last; passed_over_note makes one line of it, and
 * passed_over_message adds where the catalogue was read from instead.
 */
#include "catalogue_messages.h"

#include "files/message_text.h"
#include "files/path_text.h"

namespace cvx {

namespace fs = std::filesystem;

namespace {

// A folder as the messages show it, in the platform's spelling.
std::string shown(const fs::path& folder) { return files::shown_path(files::from_fs_path(folder)); }

std::string place_label(CataloguePlace place) {
    switch (place) {
        case CataloguePlace::CurrentFolder:
            return "the folder the editor was started in";
        case CataloguePlace::Argument:
            return "the folder named on the command line";
        case CataloguePlace::UsedLast:
            return "the catalogue used last";
        case CataloguePlace::BesideProgram:
            return "the catalogue beside the program";
        case CataloguePlace::WorkingCopy:
            return "the working catalogue";
        case CataloguePlace::Chosen:
            return "the folder chosen";
    }
    return {};
}

// "the catalogue used last is passed over: "<folder>" <why>", when it was.
std::string used_last_passed_over(const CatalogueSearch& search) {
    // Gives an empty string when that place was not looked at or was the one taken, which both
    // callers read as nothing to report.
    for (const CatalogueCandidate& candidate : search.looked_in) {
        if (candidate.place != CataloguePlace::UsedLast || candidate.passed_over_because.empty()) continue;
        return "the catalogue used last is passed over: " + files::quoted_text(shown(candidate.folder)) +
               " " + files::message_text(candidate.passed_over_because);
    }
    return {};
}

}  // namespace

std::string catalogue_read_from(CataloguePlace place, const fs::path& folder) {
    return "The catalogue is read from " + place_label(place) + ":\n" + shown(folder);
}

std::string describe_catalogue_search(const CatalogueSearch& search) {
    if (search.found) {
        // Relies on find_catalogue ending its search with the folder it takes, so the last entry
        // is that folder.
        const CatalogueCandidate& taken = search.looked_in.back();
        return catalogue_read_from(taken.place, taken.folder);
    }
    std::string text = "No catalogue was found. The editor looked in:";
    for (const CatalogueCandidate& candidate : search.looked_in)
        text += "\n" + shown(candidate.folder) + " (" + place_label(candidate.place) +
                "): " + candidate.passed_over_because;
    return text;
}

std::string passed_over_note(const CatalogueSearch& search) {
    const std::string passed_over = used_last_passed_over(search);
    return passed_over.empty() ? std::string() : "corvatex: " + passed_over + "\n";
}

std::string passed_over_message(const CatalogueSearch& search) {
    std::string passed_over = used_last_passed_over(search);
    // When nothing was found, describe_catalogue_search already lists this folder with its reason,
    // so there is no separate message.
    if (passed_over.empty() || !search.found) return {};
    // Turns the small first letter of "the catalogue used last" into a capital, so the helper's
    // text has to go on beginning with that word.
    passed_over[0] = 'T';
    return passed_over + ".\n\n" + describe_catalogue_search(search);
}

}  // namespace cvx
