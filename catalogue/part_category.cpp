/*
 * Builds catalogue-relative paths from the category table, which is indexed unchecked, so the
 * category must be one of the eight.
 */
#include "part_category.h"

namespace cvx {

std::string list_file_path(PartCategory c) { return category_info(c).list_file; }

std::string part_picture_path(PartCategory c, const std::string& name) {
    return std::string(category_info(c).prefix) + name + ".gif";
}

std::string alpha_picture_path(PartCategory c, const std::string& name) {
    return std::string(category_info(c).prefix) + name + " alpha.gif";
}

}  // namespace cvx
