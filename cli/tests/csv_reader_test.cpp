/*
 * Checks the CSV reader on raw bytes, then the recipe header and rows that are built upon it.
 * parse() drains a reader into a list of Parsed values, which the table of cases and the writing
 * test compare as a whole. header() turns column names into the column positions that the row
 * tests hand to read_recipe_row, so a header has to be read before a row can be. The last test
 * takes the full path: written recipe text goes through the reader, then the header, then the row.
 */
#include <gtest/gtest.h>

#include "cli/csv_reader.h"
#include "cli/recipe_table.h"

namespace cvx::cli {
namespace {

// One record with the message of its read, empty when the read went well. `line` is the line the
// record starts on, which differs from its number in the list once a quoted field spans lines.
struct Parsed {
    int line;
    std::vector<std::string> fields;
    std::string problem;

    bool operator==(const Parsed&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Parsed& p) {
    os << p.line << ":";
    for (const auto& f : p.fields) os << " [" << f << "]";
    return os << (p.problem.empty() ? "" : " problem: " + p.problem);
}

// A problem does not end the loop, so the cases can also show where the reader picks up again
// after a bad record. One CsvRecord serves all reads; its fields are copied into the list before
// the next read overwrites them.
std::vector<Parsed> parse(const std::string& data) {
    CsvReader reader(data);
    CsvRecord record;
    std::vector<Parsed> out;
    // at_end() is asked before the first read too: empty data has to give an empty list, not one
    // blank record.
    while (!reader.at_end()) {
        const Status read = reader.next(record);
        EXPECT_EQ(read.file(), "");  // a problem of the data, not of a file
        out.push_back({record.line, record.fields, read.message()});
    }
    return out;
}

struct CsvCase {
    const char* what;
    std::string data;
    std::vector<Parsed> records;
};

std::ostream& operator<<(std::ostream& os, const CsvCase& c) { return os << c.what; }

class CsvRules : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvRules, ReadsTheRecords) { EXPECT_EQ(parse(GetParam().data), GetParam().records); }

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvRules,
    ::testing::Values(
        CsvCase{"CR LF records", "a,b\r\nc,d\r\n", {{1, {"a", "b"}, ""}, {2, {"c", "d"}, ""}}},
        CsvCase{"LF and no final line end", "a,b\nc,d", {{1, {"a", "b"}, ""}, {2, {"c", "d"}, ""}}},
        CsvCase{"empty cells", ",x,\r\n", {{1, {"", "x", ""}, ""}}},
        CsvCase{"blanks belong to the field", " a , b \r\n", {{1, {" a ", " b "}, ""}}},
        CsvCase{"quoted comma and doubled quote",
                "\"a, b\",\"say \"\"hi\"\"\"\r\n",
                {{1, {"a, b", "say \"hi\""}, ""}}},
        CsvCase{"quoted line end spans lines",
                "\"two\r\nlines\",x\r\nnext\r\n",
                {{1, {"two\r\nlines", "x"}, ""}, {3, {"next"}, ""}}},
        CsvCase{"blank line is a blank record",
                "a\r\n\r\nb\r\n",
                {{1, {"a"}, ""}, {2, {""}, ""}, {3, {"b"}, ""}}},
        CsvCase{"bytes pass through",
                "gr\xfcn,\xc3\xa9t\xc3\xa9\r\n",
                {{1, {"gr\xfcn", "\xc3\xa9t\xc3\xa9"}, ""}}},
        CsvCase{"byte-order mark skipped", "\xEF\xBB\xBFoutput\r\n", {{1, {"output"}, ""}}},
        CsvCase{"quote inside an unquoted field kept", "a\"b,c\r\n", {{1, {"a\"b", "c"}, ""}}},
        CsvCase{"text after a closing quote",
                "\"a\"x,b\r\nc\r\n",
                {{1, {"a"}, "text after the closing quote of a field"}, {2, {"c"}, ""}}},
        CsvCase{"quote never closed",
                "a,\"open\r\nrest",
                {{1, {"a", "open\r\nrest"}, "a quoted field is not closed before the end of the file"}}},
        CsvCase{"nothing at all", "", {}}));

// The fields cover what needs care in writing: a comma, a quote, a line break, a leading blank, an
// empty field and a byte that is not UTF-8.
TEST(CsvWriting, FieldsReadBackUnchanged) {
    const std::vector<std::string> fields = {"plain", "a, b",    "say \"hi\"",    "",
                                             " lead", "gr\xfcn", "line\r\nbreak", "<nothing>"};
    const std::string record = csv_record(fields);
    // The 13 characters are `plain,` (6) and `"a, b",` (7): the plain field stays bare and the one
    // with a comma is quoted.
    EXPECT_EQ(record.substr(0, 13), "plain,\"a, b\",");
    EXPECT_EQ(record.substr(record.size() - 2), "\r\n");
    EXPECT_EQ(parse(record), (std::vector<Parsed>{{1, fields, ""}}));
}

// ---------------------------------------------------------------------------
// The recipe's header and rows

RecipeColumns header(const std::vector<std::string>& names, std::string* problem = nullptr) {
    const Result<RecipeColumns> columns = read_recipe_header(CsvRecord{1, names});
    // A caller that passes no `problem` expects a good header, and the message is then checked
    // here. After a failure a default RecipeColumns is returned, so the caller's own checks still
    // run.
    if (problem) {
        *problem = columns.message();
    } else {
        EXPECT_EQ(columns.message(), "");
    }
    return columns.value_or(RecipeColumns{});
}

// Positions count from 0 in the order of the header, whatever the case of the names: "OUTPUT" is
// the second name, so 1. A category without a column has -1, as Hands does here.
TEST(RecipeHeader, NamesColumnsInAnyOrderAndCase) {
    const RecipeColumns columns = header({"Face", "OUTPUT", "jacket_accessory", "base"});
    EXPECT_EQ(columns.output, 1);
    EXPECT_EQ(columns.base, 3);
    EXPECT_EQ(columns.parts[category_index(PartCategory::Face)], 0);
    EXPECT_EQ(columns.parts[category_index(PartCategory::JacketAc)], 2);
    EXPECT_EQ(columns.parts[category_index(PartCategory::Hands)], -1);
    EXPECT_EQ(columns.count, 4u);
}

// Names are compared without regard to case, so "Face" repeats "face", and the message quotes the
// second spelling. An empty name is an unknown column rather than one to skip.
TEST(RecipeHeader, RefusesWhatItCannotUse) {
    struct Case {
        std::vector<std::string> names;
        const char* problem_start;
    } cases[] = {
        {{"face", "jacket"}, "the header row has no \"output\" column"},
        {{"output", "face-accessory"}, "unknown column \"face-accessory\""},
        {{"output", "face", "Face"}, "the column \"Face\" is named twice"},
        {{"output", ""}, "unknown column \"\""},
    };
    for (const Case& c : cases) {
        std::string problem;
        header(c.names, &problem);
        // rfind with position 0 can match at the start only, so this asks whether the message
        // begins with the expected text.
        EXPECT_EQ(problem.rfind(c.problem_start, 0), 0u) << problem;
    }
}

// An empty face_accessory cell and a jacket column that is not there end alike, as a part without
// a value. The base is a plain string and stays empty instead.
TEST(RecipeRow, EmptyCellsAreOptionsNotGiven) {
    const RecipeColumns columns = header({"output", "base", "face", "face_accessory", "hands"});
    const Result<RecipeRow> read =
        read_recipe_row(CsvRecord{2, {"a.bmp", "", "pale", "", "Black Gloves"}}, columns);
    ASSERT_EQ(read.message(), "");
    const RecipeRow& row = read.value();
    EXPECT_EQ(row.output, "a.bmp");
    EXPECT_EQ(row.recipe.base, "");
    EXPECT_EQ(row.recipe.part(PartCategory::Face), std::optional<std::string>("pale"));
    EXPECT_FALSE(row.recipe.part(PartCategory::FaceAc));
    EXPECT_EQ(row.recipe.part(PartCategory::Hands), std::optional<std::string>("Black Gloves"));
    EXPECT_FALSE(row.recipe.part(PartCategory::Jacket));
}

// The backslash counts as a folder separator like the slash. ".." holds neither, so it has a
// message of its own. The last case fails through its combination: a base and an accessory are
// given while the face cell is empty.
TEST(RecipeRow, BadRowsSayWhy) {
    const RecipeColumns columns = header({"output", "base", "face", "face_accessory"});
    struct Case {
        std::vector<std::string> cells;
        const char* problem_start;
    } cases[] = {
        {{"a.bmp", "", "pale"}, "the row has 3 cells, the header 4"},
        {{"", "", "pale", ""}, "the output cell is empty"},
        {{"../a.bmp", "", "", ""}, "the output \"../a.bmp\" has a folder part"},
        {{"sub\\a.bmp", "", "", ""}, "the output \"sub\\a.bmp\" has a folder part"},
        {{"/tmp/a.bmp", "", "", ""}, "the output \"/tmp/a.bmp\" has a folder part"},
        {{"..", "", "", ""}, "the output \"..\" names a folder"},
        {{"a.bmp", "b.bmp", "", "beard"}, "face_accessory needs face as well when a base skin is given"},
    };
    for (const Case& c : cases) {
        const Result<RecipeRow> row = read_recipe_row(CsvRecord{5, c.cells}, columns);
        EXPECT_EQ(row.message().rfind(c.problem_start, 0), 0u) << row.message();
    }
    // Without a base the accessory alone is fine: the face keeps its start-up text.
    EXPECT_EQ(read_recipe_row(CsvRecord{5, {"a.bmp", "", "", "beard"}}, columns).message(), "");
}

TEST(RecipeTable, WhatRandomWritesReadsBackAsTheSameRecipe) {
    // The texts stand in the order of category_index. None may be empty: an empty cell reads back
    // as no value, which would not equal the empty string in the loop below.
    std::array<std::string, kCategoryCount> parts = {"a, b",      "black",  "dark green", "x\"y",
                                                     "dark blue", "normal", "<nothing>",  "belt"};
    const std::string data = recipe_header_without_base() + recipe_row_without_base("skin-0001.bmp", parts);
    CsvReader reader(data);
    CsvRecord record;
    ASSERT_FALSE(reader.at_end());
    ASSERT_EQ(reader.next(record).message(), "");
    const Result<RecipeColumns> columns = read_recipe_header(record);
    ASSERT_EQ(columns.message(), "");
    ASSERT_FALSE(reader.at_end());
    ASSERT_EQ(reader.next(record).message(), "");
    const Result<RecipeRow> read = read_recipe_row(record, columns.value());
    ASSERT_EQ(read.message(), "");
    const RecipeRow& row = read.value();
    EXPECT_EQ(row.output, "skin-0001.bmp");
    for (PartCategory c : kAllCategories)
        EXPECT_EQ(row.recipe.part(c), std::optional<std::string>(parts[category_index(c)]));
}

}  // namespace
}  // namespace cvx::cli
