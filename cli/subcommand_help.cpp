/*
 * Keeps the synopsis and description of corvatex-cli's subcommands in one constant table and finds
 * a row by the subcommand's name. A subcommand's run function, as run_stats shows, fetches its row
 * first and hands it to its SubcommandParser before it adds options or parses. The lookup returns
 * a reference into the table, which has static storage, so no text is copied and the row stays
 * valid until the program ends. The table is fixed at compile time, so lookups share no changing
 * state and can come in any order.
 */
#include "subcommand_help.h"

#include <cstdlib>

namespace cvx::cli {

namespace {

// A row's strings follow the field order name, synopsis, description; all three are const char*,
// so swapped strings would still compile. Adjacent literals are joined with nothing between them,
// which is why a piece that stops in mid-sentence carries its own blank: without it "each given "
// and "name" would run together. The tests match part of this text: the batch usage test looks for
// "Usage: corvatex-cli batch RECIPE --out-dir DIR", so a reworded synopsis there needs that test
// changed too.
constexpr SubcommandHelp kSubcommandHelp[] = {
    {"compose", "[--base SKIN] [--face N] [--face-accessory N] ... -o OUT",
     "Composes one skin from catalogue parts and writes it as a 24-bit BMP file.\n"
     "Without --base the lists start from the editor's start-up texts, each given name "
     "replaces its list's text, and every category is composed on the built-in default "
     "skin, as \"Generate random\" composes its picks. With --base only the given "
     "categories are painted over the base skin; an accessory then needs its base part.\n"
     "Names match entries by their letters, whether a list file is UTF-8 or ANSI text."},
    {"batch", "RECIPE --out-dir DIR [--overwrite]",
     "Composes one skin per row of RECIPE, a CSV file whose header row names its columns "
     "among output, base, face, face_accessory, jacket, jacket_accessory, pants, pocket, "
     "shoes and hands (output is required). Each row follows the rules of compose; an empty "
     "cell is the option not given. A base is found from the recipe's folder; outputs are "
     "file names in DIR. A bad row is reported with its line and the others are still made. "
     "A file that exists already stops the run before anything is written, unless --overwrite "
     "is given; a row whose output is the recipe itself, or a file that is no picture, is a "
     "bad row."},
    {"random", "--count N [--seed S] --out-dir DIR [--format png] [--overwrite]",
     "Composes N random skins as \"Generate random\" does: one draw r per list in the order "
     "face, jacket, pants, pocket, shoes, hands, face accessory, jacket accessory, picking "
     "entry floor(r x n) of the n entries, then every category composed on the built-in "
     "default skin. The skins are skin-0001.bmp (or .png with --format png) and on in DIR, with "
     "recipe.csv, which batch makes the same skins from. With --seed the draws come from "
     "SplitMix64 seeded with S, the same on every machine; without it from the editor's "
     "time-seeded source. A skin or recipe.csv that exists already stops the run before "
     "anything is written, unless --overwrite is given; a file in a skin's place that is no "
     "picture stops it even then."},
    {"import", "SKIN [--face N] [--jacket N] [--pants N] [--pocket N] [--shoes N] [--hands N]",
     "Cuts the named parts out of SKIN (BMP, RLE, GIF or JPEG) into the catalogue, as the "
     "editor's import dialog does: each part from its fixed place, written as a 24-bit BMP "
     "named <N>.gif into its category folder, and N added as the last line of the folder's "
     "content.txt, in that file's own encoding (UTF-8, or ANSI text, which refuses a name "
     "with a letter its code page lacks). Every name is checked before anything is written; a "
     "refused name writes nothing."},
    {"stats", "[--json]",
     "Counts the catalogue's parts as the editor's database information window does: one "
     "category a line (Face, FaceAc, Jacket, JacketAc, Pants, Pocket, Shoes, Hands; the "
     "accessories without their \"<nothing>\" entry; a name listed twice counts twice), "
     "then the total."},
    {"check", "[--json]",
     "Checks a catalogue before it is published and prints one line per finding, "
     "<path>:<line>: <severity>: <message>, with the path relative to the catalogue and "
     "line 0 for a file as a whole. Errors: a missing, unreadable or empty list file; a "
     "picture that is missing, unreadable, damaged or cut short; an accessory without its "
     "alpha picture; a name the part import would refuse. Warnings: a picture of another "
     "size than its category's parts; an accessory not white where its alpha picture is "
     "white; an alpha picture with colours other than black and white; a name listed twice. "
     "Notes: a picture no list names; a list file whose lines do not end in CR LF. "
     "Exits with 1 when there is an error, else 0."},
};

}  // namespace

const SubcommandHelp& subcommand_help(std::string_view name) {
    // A linear search. name is a string_view, so == compares the characters and not the addresses,
    // letter case included: "stats" finds its row, while "Stats" or an empty name runs past the
    // last row. A returned reference cannot say "not found", hence the abort there.
    for (const SubcommandHelp& help : kSubcommandHelp)
        if (name == help.name) return help;
    // Every subcommand asks for its own entry: a name missing here is a bug.
    std::abort();
}

}  // namespace cvx::cli
