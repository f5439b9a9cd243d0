#pragma once
// Filling the eight part lists from the catalogue's list files, as the editor's
// start-up and the import's refresh do.

#include "catalogue/catalogue.h"
#include "editing/part_lists.h"
#include "status/status.h"

namespace cvx {

// Fills the eight lists from the eight list files of `catalogue`, in category order:
// the six base lists with the fields of their files (the lists sort themselves), then
// for each accessory list "<nothing>" followed by the file's fields in file order.
// The lists are expected empty; nothing is cleared here. Stops at the first list file
// that is missing, lies in a missing folder, cannot be read or holds no field; the
// failure names that file (as resolved) and the reason. Lists filled before keep
// their entries.
Status fill_lists(const Catalogue& catalogue, PartLists& lists);

}  // namespace cvx
