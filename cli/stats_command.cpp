// stats: the numbers of the database information window: parts per category and
// the total, counted from the lists as the editor fills them.

#include <iostream>

#include "catalogue/part_category.h"
#include "editing/statistics.h"
#include "json_text.h"
#include "part_catalogue.h"
#include "subcommands.h"

namespace cvx::cli {

int run_stats(const Arguments& arguments) {
    SubcommandParser parser(subcommand_help("stats"));
    parser.add_flag({"json"}, "Print one JSON object instead.");
    if (auto exit = parser.parse(arguments, 0)) return *exit;
    PartCatalogue catalogue;
    if (auto exit = parser.load_catalogue(catalogue)) return *exit;

    const CatalogueStatistics stats = catalogue_statistics(catalogue.lists());
    if (parser.is_set("json")) {
        std::cout << '{';
        for (PartCategory c : kStatisticsOrder)
            std::cout << json_string(category_info(c).folder) << ": " << stats.count(c) << ", ";
        std::cout << "\"Total\": " << stats.total << "}\n";
    } else {
        for (PartCategory c : kStatisticsOrder)
            std::cout << category_info(c).folder << ": " << stats.count(c) << '\n';
        std::cout << "Total: " << stats.total << '\n';
    }
    return std::cout.flush() ? kExitSuccess : parser.failure("Cannot write to standard output");
}

}  // namespace cvx::cli
