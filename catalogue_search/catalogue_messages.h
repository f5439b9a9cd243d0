#pragma once
// What the editor and corvatex-cli say about where the catalogue is read from:
// every sentence of it is worded here, as bytes in the platform's spelling of
// paths (files/path_text.h); the windows and the command line only show them.

#include <filesystem>
#include <string>

#include "catalogue_locator.h"
#include "catalogue_places.h"

namespace cvx {

// "The catalogue is read from <the place>:" and the folder on the next line, for
// the last part of the start-up's message when the catalogue does not read:
//   the folder the editor was started in / the folder named on the command line /
//   the catalogue used last / the catalogue beside the program / the working
//   catalogue / the folder chosen
std::string catalogue_read_from(CataloguePlace place, const std::filesystem::path& folder);

// For the start-up's message: which catalogue was read (catalogue_read_from), or,
// when none was found, every folder looked in and why it was passed over. One
// item per line.
std::string describe_catalogue_search(const CatalogueSearch& search);

// For standard error: one line (ended by '\n') for the catalogue used last when the
// search passed it over, saying where it is and why; empty otherwise.
std::string passed_over_note(const CatalogueSearch& search);
// For the window, once it shows: the same, and which catalogue is read instead;
// empty unless the catalogue used last was passed over and another one found.
std::string passed_over_message(const CatalogueSearch& search);

// The question that ends the start-up's message when no catalogue was found.
inline constexpr const char* kChooseCatalogueQuestion =
    "Do you want to choose the folder that holds your catalogue?";

}  // namespace cvx
