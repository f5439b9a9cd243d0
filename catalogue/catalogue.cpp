#include "catalogue.h"

#include <vector>

#include "list_field.h"

namespace cvx {

std::string list_file_path(PartCategory c) { return category_info(c).list_file; }

std::string part_picture_path(PartCategory c, const std::string& name) {
    return std::string(category_info(c).prefix) + name + ".gif";
}

std::string alpha_picture_path(PartCategory c, const std::string& name) {
    return std::string(category_info(c).prefix) + name + " alpha.gif";
}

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
