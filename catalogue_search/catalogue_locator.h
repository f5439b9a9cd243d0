#pragma once
// Where the editor finds its catalogue: the search over the places of
// catalogue_places.h, in their order, and what it passes over and why. Nothing
// here shows anything or reads the settings: the editor and corvatex-cli give the
// catalogue used last (settings/editor_settings.h), say what the search found
// (catalogue_messages.h), and the editor's start-up then reads the catalogue
// found, or lets the user choose another (catalogue_start.h).
//
// A catalogue in the current folder is used as it is, whatever state it is in (a
// broken one stops the start-up with its message, as always). Only when the
// current folder holds no catalogue at all does the search look further. When
// none of the places holds a catalogue, the start-up's message lists the folders
// looked in and why each was passed over, and offers to choose a folder.
//
// A folder holds a catalogue when at least one of its eight list files is there
// (<category>/content.txt, in any letter case): a folder named like a category
// alone does not make one. Whether the catalogue is complete and readable is the
// start-up's business, with one exception: the catalogue used last, which the user
// did not name on this start, is passed over when its list files no longer read
// (one was removed, say), so that a catalogue broken since its last use does not
// stop every later start.
//
// The working copy is made only where nothing is: an existing folder, even one
// without a catalogue, is the user's and stays as it is. It is copied whole or not
// at all (files/folder_copy.h); another editor starting at the same moment may win
// the race, and its copy is as good.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "catalogue_places.h"

namespace cvx {

struct CatalogueCandidate {
    CataloguePlace place;
    std::filesystem::path folder;
    std::string passed_over_because;  // empty for the folder taken
};

struct CatalogueSearch {
    std::optional<std::filesystem::path> found;  // the folder to work in
    bool made_working_copy = false;              // the starter was copied on this start
    std::vector<CatalogueCandidate> looked_in;   // in the order looked at
};

bool holds_catalogue(const std::filesystem::path& folder);

// Why the eight list files of the catalogue in `folder` do not all read as the
// start-up reads them (the first failure, naming the file); empty when they do.
std::string why_catalogue_does_not_read(const std::filesystem::path& folder);

// Looks in the places in order and takes the first that holds a catalogue; makes the
// working copy when it does not exist yet and the starter catalogue is there (and
// the places allow it).
CatalogueSearch find_catalogue(const CataloguePlaces& places);

// Whether the catalogue found is the one in the folder the editor was started in
// (false also when none was found).
bool found_where_started(const CatalogueSearch& search);

}  // namespace cvx
