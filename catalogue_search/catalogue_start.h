#pragma once
// The start-up's reading of the catalogue, once the search (catalogue_locator.h)
// has told where it is.
//
// The lists are filled from the folder found; when the search found none, from
// the folder the editor was started in, which then does not read. While the
// catalogue does not read, the start-up says so in one message: the file and the
// reason, then where the catalogue is read from (catalogue_read_from, or the
// search's list of folders looked in). When no catalogue was found anywhere, the
// message ends in a question whether to choose the folder that holds it; Yes
// opens a folder dialog, and the folder chosen is read in turn. One that does not
// read (or is no folder) is reported the same way, with the same question. A
// catalogue that was found but does not read (in the folder the editor was
// started in, or named on the command line) is reported once, without a
// question. No, a cancelled folder dialog, or that one report end the start-up.
//
// The editor's windows fill the lists, show the message and the folder dialog
// (CatalogueStartSeam); tests give their own.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "catalogue_locator.h"
#include "status/status.h"

namespace cvx {

// The catalogue the start-up reads first, and what its message says of it.
struct StartCatalogue {
    std::filesystem::path folder;
    std::string note;                 // where the catalogue is read from: the message's last part
    bool may_choose_another = false;  // none was found: the message asks whether to choose the folder
};

// The catalogue that `search` found, or, when it found none, the folder the editor
// was started in; in full, without ".." or links (as it is remembered as the
// catalogue used last), where that can be told.
StartCatalogue start_catalogue(const CatalogueSearch& search, const std::filesystem::path& started_in);

// A catalogue in `folder`, the folder the editor was started in.
StartCatalogue catalogue_started_in(const std::filesystem::path& folder);

// One message of the start-up when the catalogue does not read:
// `failure` "\n\n" `note`, and "\n\n" `question` when there is one.
struct CatalogueTrouble {
    std::string failure;   // the file and the reason (Status::message)
    std::string note;      // where the catalogue is read from
    std::string question;  // empty: the message only informs (OK); else Yes or No, No the default
};

// What the windows do for the start-up.
struct CatalogueStartSeam {
    // Fills the lists afresh from the catalogue in `folder`: the file and the
    // reason when it does not read.
    std::function<Status(const std::filesystem::path& folder)> read;
    // Shows `trouble`; true when it asks and the answer is Yes.
    std::function<bool(const CatalogueTrouble& trouble)> tell;
    // The folder dialog: the folder chosen, or nothing when it was cancelled.
    std::function<std::optional<std::filesystem::path>()> choose_folder;
};

// Reads the catalogue of `start` through `seam`, and while it does not read, says
// why and, where the message may ask, reads the folder the user chooses instead.
// Gives the folder of the catalogue read (the one chosen, in full, without ".."
// or links), or nothing when the start-up ends without a catalogue.
std::optional<std::filesystem::path> read_start_catalogue(const StartCatalogue& start,
                                                          const CatalogueStartSeam& seam);

}  // namespace cvx
