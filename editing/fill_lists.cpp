/*
 * Loads the part lists one category at a time; "<nothing>" goes in before an accessory file is
 * read, so it stays even when that read fails.
 */
#include "fill_lists.h"

#include <string>
#include <vector>

#include "catalogue/list_file.h"

namespace cvx {

Status fill_lists(const Catalogue& catalogue, PartLists& lists) {
    std::vector<std::string> fields;
    for (PartCategory c : kAllCategories) {
        if (is_accessory(c)) lists.add_entry(c, kNothingText);
        Status s = read_list_file(catalogue, list_file_path(c), fields);
        if (!s) return s;
        for (const std::string& f : fields) lists.add_entry(c, f);
    }
    return Status::success();
}

}  // namespace cvx
