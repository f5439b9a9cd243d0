/*
 * Checks how the bytes of a list file are split into fields, how an entry is quoted so that it
 * reads back, and how a name is added to a list on disk. The reader tests feed bytes to
 * read_list_fields, which collects all fields, or to ListFieldReader, which gives one field per
 * call and the line it began on. The quoting tests send entries through list_line_for and back
 * through the reader. The append tests put a list into a temporary catalogue, call
 * append_part_name and compare the file byte for byte or read it again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/list_file.h"
#include "catalogue/part_category.h"
#include "test_support/faults.h"
#include "test_support/temp_dir.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;
using test::FileSizeLimit;

// One input and the fields it must give. Where has_fields is false the data holds no field at all,
// and the content of the output vector is not checked.
struct FieldCase {
    const char* what;
    std::string data;
    bool has_fields;
    std::vector<std::string> fields;
};

// Lets googletest name a failing case by its description instead of dumping the bytes of the
// struct.
std::ostream& operator<<(std::ostream& os, const FieldCase& c) { return os << c.what; }

class ListFieldRules : public ::testing::TestWithParam<FieldCase> {};

TEST_P(ListFieldRules, ReadsTheFieldsDecided) {
    const FieldCase& c = GetParam();
    // The leftover entry shows that a successful read replaces what the vector held instead of
    // adding to it.
    std::vector<std::string> fields{"stale"};
    EXPECT_EQ(read_list_fields(c.data, fields), c.has_fields);
    if (c.has_fields) {
        EXPECT_EQ(fields, c.fields);
    }
}

// A comma before a line end leaves an empty field: "a,\r\nb" gives a, an empty field and b. A
// comma as the very last byte opens no further field, so "a," gives only a. An opening quote that
// finds a partner runs across line ends, and what follows the partner up to the next separator is
// dropped. Without a partner it ends at its own line end, so "red and blue stay two fields. A
// quote counts only at the start of a field; inside a name it is an ordinary character.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListFieldRules,
    ::testing::Values(
        FieldCase{"two lines with CR LF", "red\r\nblue\r\n", true, {"red", "blue"}},
        FieldCase{"no line end after the last name", "red\r\nblue", true, {"red", "blue"}},
        FieldCase{"LF only line ends", "red\nblue\n", true, {"red", "blue"}},
        FieldCase{"lone CR line ends", "red\rblue\r", true, {"red", "blue"}},
        FieldCase{"comma and space split a line", "red, blue\r\n", true, {"red", "blue"}},
        FieldCase{"quotes keep comma and space", "\"red, blue\"\r\n", true, {"red, blue"}},
        FieldCase{"leading spaces and tabs skipped", "  \t red\r\n", true, {"red"}},
        FieldCase{"leading spaces kept inside quotes", "\"  red\"\r\n", true, {"  red"}},
        FieldCase{"trailing spaces and tabs kept", "red \t\r\nblue  \r\n", true, {"red \t", "blue  "}},
        FieldCase{"tab inside a name kept", "dark\tred\r\n", true, {"dark\tred"}},
        FieldCase{"bytes above 127 pass through", "gr\xfcn\r\n\xe9t\xe9\r\n", true, {"gr\xfcn", "\xe9t\xe9"}},
        FieldCase{"a duplicate stays twice", "red\r\nred\r\n", true, {"red", "red"}},
        FieldCase{"a byte-order mark at the start is dropped",
                  "\xEF\xBB\xBFred\r\nblue\r\n",
                  true,
                  {"red", "blue"}},
        FieldCase{"a byte-order mark before blank lines", "\xEF\xBB\xBF\r\n \r\nred\r\n", true, {"red"}},
        FieldCase{"a byte-order mark alone is an empty file", "\xEF\xBB\xBF\r\n", false, {}},
        FieldCase{"a byte-order mark later stays",
                  "red\r\n\xEF\xBB\xBF"
                  "blue\r\n",
                  true,
                  {"red",
                   "\xEF\xBB\xBF"
                   "blue"}},
        FieldCase{"blank lines give no field", "red\r\n\r\n  \r\n\tblue\r\n\r\n", true, {"red", "blue"}},
        FieldCase{"blank lines at the start", "\r\n \r\nred\r\n", true, {"red"}},
        FieldCase{"empty fields between commas", "a,,b\r\n", true, {"a", "", "b"}},
        FieldCase{"comma before a line end", "a,\r\nb\r\n", true, {"a", "", "b"}},
        FieldCase{"comma at the very end", "a,", true, {"a"}},
        FieldCase{"quoted empty field", "\"\"\r\nred\r\n", true, {"", "red"}},
        FieldCase{"text behind the closing quote dropped", "\"red\"xx, blue\r\n", true, {"red", "blue"}},
        FieldCase{
            "quotes run across a CR LF", "\"red\r\nblue\"\r\ngreen\r\n", true, {"red\r\nblue", "green"}},
        FieldCase{"quotes run across LF and lone CR", "\"a\nb\rc\", d\n", true, {"a\nb\rc", "d"}},
        FieldCase{"comma inside quotes over lines", "\"x,\n y\"\n", true, {"x,\n y"}},
        FieldCase{"text behind a later closing quote dropped", "\"a\nb\"x, c\n", true, {"a\nb", "c"}},
        FieldCase{"unclosed quote ends at the line end", "\"red\r\nblue\r\n", true, {"red", "blue"}},
        FieldCase{"unclosed quote after a closed one", "\"a\"\r\n\"b\r\nc\r\n", true, {"a", "b", "c"}},
        FieldCase{"quote inside an unquoted name kept", "say \"hi\"\r\n", true, {"say \"hi\""}},
        FieldCase{"empty data", "", false, {}}, FieldCase{"only a line end", "\r\n", false, {}},
        FieldCase{"only blank lines", " \r\n\t\r\n", false, {}}));

// Reading a field also consumes the line end behind it, so at_end is already true after blue.
// Loops that read first and then ask at_end depend on this, as they would otherwise run once more
// and fail.
TEST(ListFieldReader, EndIsReachedRightAfterTheLastField) {
    ListFieldReader reader("red\r\nblue\r\n");
    std::string field;
    ASSERT_TRUE(reader.read_list_field(field));
    EXPECT_EQ(field, "red");
    EXPECT_FALSE(reader.at_end());
    ASSERT_TRUE(reader.read_list_field(field));
    EXPECT_EQ(field, "blue");
    EXPECT_TRUE(reader.at_end());
    // A read past the end fails and clears the field, so the caller is not left with the previous
    // name.
    EXPECT_FALSE(reader.read_list_field(field));
    EXPECT_EQ(field, "");
}

// The line on which each field begins, counting every kind of line end, the blank
// lines skipped and the fields that share a line.
struct LineCase {
    const char* what;
    std::string data;
    std::vector<int> lines;
};

// Lets googletest print the description of a failing case.
std::ostream& operator<<(std::ostream& os, const LineCase& c) { return os << c.what; }

class ListFieldLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(ListFieldLines, EachFieldKnowsItsLine) {
    const LineCase& c = GetParam();
    ListFieldReader reader(c.data);
    std::string field;
    std::vector<int> lines;
    // The first read is asserted before at_end is asked, so each case needs at least one field.
    do {
        ASSERT_TRUE(reader.read_list_field(field));
        lines.push_back(reader.field_line());
    } while (!reader.at_end());
    EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListFieldLines,
    ::testing::Values(
        LineCase{"CR LF", "a\r\nb\r\nc\r\n", {1, 2, 3}}, LineCase{"LF and lone CR", "a\nb\rc", {1, 2, 3}},
        LineCase{"blank lines at the start and between", "\r\n \r\na\r\n\r\n\tb\r\n", {3, 5}},
        LineCase{"fields sharing a line", "a, b\r\nc,,d\r\n", {1, 1, 2, 2, 2}},
        LineCase{"comma before a line end", "a,\r\nb", {1, 1, 2}},
        LineCase{"quoted field with a comma", "\"a, b\"\r\nc", {1, 2}},
        LineCase{"quoted field over three lines", "\"a\r\nb\nc\"\r\nd\r\n\"e\rf\", g", {1, 4, 5, 6}}));

// What the part import writes (each name, then CR LF) reads back byte for byte, for
// every name that does not start with a blank, quote or contain a comma or line end.
TEST(ListFieldReader, NamesWrittenOnePerLineRoundTrip) {
    // The names cover what could get lost on the way: blanks and tabs at the end, a quote in the
    // middle, control bytes and bytes above 127. They are compared as raw bytes, since
    // read_list_fields does not convert letters.
    const std::vector<std::string> names = {
        "red",      "Dark Green",      "trailing  ", "tab\tinside", "x\x80\xff\xa0y",
        "a\"quote", "ends with tab\t", "UPPER",      "\x01\x02"};
    std::string file;
    for (const auto& n : names) file += n + "\r\n";
    std::vector<std::string> fields;
    ASSERT_TRUE(read_list_fields(file, fields));
    EXPECT_EQ(fields, names);
}

// The line a list file holds for an entry: the entry itself where that reads back
// as the entry, else the entry quoted.
TEST(ListLineFor, QuotesExactlyTheEntriesThatWouldNotReadBackPlain) {
    // Quotes are added only where reading would change the entry. An empty one would be a blank
    // line and vanish, "red, blue" would become two entries, leading blanks would be skipped and a
    // line end would split the name. Trailing blanks and inner quotes survive without them.
    const std::pair<std::string, std::string> cases[] = {
        {"red", "red"},
        {"trailing  ", "trailing  "},
        {"say \"hi\"", "say \"hi\""},
        {"gr\xfcn", "gr\xfcn"},
        {"", "\"\""},
        {"red, blue", "\"red, blue\""},
        {"  padded", "\"  padded\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        // The bytes of a byte-order mark begin a name on any line but the first;
        // quoted, the name would lose what follows its inner quote.
        {"\xEF\xBB\xBF"
         "a\"b\"",
         "\xEF\xBB\xBF"
         "a\"b\""},
    };
    for (const auto& [entry, line] : cases) EXPECT_EQ(list_line_for(entry), line) << entry;
}

// A name that begins with the bytes of a byte-order mark, below another line (as
// in files joined together), keeps them when the import adds a name; so does the
// first name behind a file's own mark.
TEST(ListLineFor, ANameThatBeginsWithTheBytesOfAMarkIsKept) {
    // In the first text BE 8D cannot begin a UTF-8 sequence, so the file is ANSI and the three
    // mark bytes on its second line are part of a name. In the second text the first three bytes
    // are the file's own mark and the next three belong to the first name.
    for (const std::string& data : {std::string("\xBE\x8D\n\xEF\xBB\xBF"
                                                "a\"brue\","),
                                    std::string("\xEF\xBB\xBF\xEF\xBB\xBF"
                                                "a\r\nb\r\n")}) {
        std::vector<std::string> fields;
        ASSERT_TRUE(read_list_fields(data, fields));
        // list_with_name works on the content alone and returns the complete new content, so no
        // catalogue is needed here.
        const Result<std::string> content = list_with_name(data, "new");
        ASSERT_TRUE(content) << content.message();
        std::vector<std::string> again;
        ASSERT_TRUE(read_list_fields(content.value(), again));
        // The expected result is the old fields, unchanged and in order, with the new name behind
        // them.
        fields.push_back("new");
        EXPECT_EQ(again, fields);
    }
}

// Rewriting a list one entry per line, as the part import does, keeps every entry:
// an empty field written back stays an empty field, and none drops out.
TEST(ListLineFor, EmptyFieldWrittenBackStays) {
    std::vector<std::string> fields;
    ASSERT_TRUE(
        read_list_fields("a,,b\r\n\"\"\r\n\"x, y\"\r\n\"  z\"\r\n\"two\r\nlines\"\r\nlast,\r\n", fields));
    // Three of the nine entries are empty: the one between the commas, the quoted pair and the one
    // behind "last,".
    const std::vector<std::string> read = {"a", "", "b", "", "x, y", "  z", "two\r\nlines", "last", ""};
    ASSERT_EQ(fields, read);
    std::string rewritten;
    // Each entry gets a line of its own, so the empty ones must come out as a pair of quotes; a
    // bare line end would give no field on the next read.
    for (const auto& f : fields) rewritten += list_line_for(f) + "\r\n";
    std::vector<std::string> again;
    ASSERT_TRUE(read_list_fields(rewritten, again));
    EXPECT_EQ(again, read);
}

// A catalogue in a temporary folder: the eight list files, two entries each.
struct ListCatalogue {
    // The lists are found through the category table, so the tree follows the folder names given
    // there.
    ListCatalogue() {
        for (PartCategory c : kAllCategories)
            write(std::string(category_info(c).folder) + "/content.txt", "normal\r\nred\r\n");
    }
    Catalogue catalogue() const { return Catalogue(dir.path()); }
    // The path is joined as spelled, without the catalogue's matching of letter case. The tests
    // therefore look at the real Face/content.txt while the code under test is given
    // face\content.txt.
    void write(const std::string& relative, const std::string& bytes) const {
        test::write_file(dir / relative, bytes);
    }
    std::string read(const std::string& relative) const { return test::read_file(dir / relative); }

    test::TempDir dir;
};

// Adding a name rewrites the whole list: the entries are read, each goes out on its own line,
// quoted where it must be, and the new name follows. Commas between entries, blank lines and a
// missing final line end do not survive this, but the entries do. For example "a, b,c\nd\r\n"
// becomes four lines ending in CR LF, then new.
TEST(AppendPartName, RewritesTheListOneEntryPerCrLfLineWithTheNameLast) {
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"normal\r\nred\r\n", "normal\r\nred\r\nnew\r\n"},
        {"normal\r\nred", "normal\r\nred\r\nnew\r\n"},                // no final line end
        {"a, b,c\nd\r\n", "a\r\nb\r\nc\r\nd\r\nnew\r\n"},             // one entry per line
        {"\"red, blue\"\r\nx\r\n", "\"red, blue\"\r\nx\r\nnew\r\n"},  // stays one entry
        {"\"  padded\"\r\n",
         "\"  padded\"\r\n"
         "new\r\n"},
        {"a,,b\r\n", "a\r\n\"\"\r\nb\r\nnew\r\n"},  // the empty entry stays
        {"", "new\r\n"},                            // no entry yet
        {"\r\n\r\n", "new\r\n"},
        {"same\r\nsame\r\n", "same\r\nsame\r\nnew\r\n"},
        {"caf\xE9  \r\n", "caf\xE9  \r\nnew\r\n"},  // bytes kept as they are
    };
    for (const Case& c : cases) {
        ListCatalogue cat;
        cat.write("Face/content.txt", c.before);
        // The path differs from the file on disk in case and slash, and the existing file must be
        // the one rewritten.
        const Status s = append_part_name(cat.catalogue(), "face\\content.txt", "new");
        ASSERT_TRUE(s.ok()) << s.message();
        EXPECT_EQ(cat.read("Face/content.txt"), c.after) << "before: [" << c.before << "]";
    }
}

TEST(AppendPartName, TheRewrittenListReadsBackAsTheOldEntriesAndTheName) {
    ListCatalogue cat;
    // Eight entries: the blanks before e are skipped while the quoted ones before f stay, and g,,h
    // holds an empty entry.
    cat.write("Face/content.txt", "a, b\r\n\"c, d\"\r\n  e\r\n\"  f\"\r\ng,,h\r\n");
    std::vector<std::string> before;
    ASSERT_TRUE(read_list_file(cat.catalogue(), "Face\\content.txt", before).ok());
    ASSERT_TRUE(append_part_name(cat.catalogue(), "face\\content.txt", "zz").ok());
    std::vector<std::string> after;
    ASSERT_TRUE(read_list_file(cat.catalogue(), "Face\\content.txt", after).ok());
    before.push_back("zz");
    EXPECT_EQ(after, before);
}

TEST(AppendPartName, AppendsInTheListFilesEncodingAndReadsTheNameBack) {
    const std::string mueller = "M\xC3\xBCller", zoe = "Zo\xC3\xAB",
                      zhan =
                          "\xD0\x96"
                          "an";
    // The name comes in as UTF-8 and goes out in the encoding the file already has: the two bytes
    // C3 AB become the single byte EB in a file that the byte FC makes Windows-1252. A file of
    // plain ASCII or with no content fits both encodings and counts as UTF-8, so it can take a
    // Cyrillic letter. A byte-order mark stays in front, while line ends become CR LF here too.
    const struct {
        const char* what;
        std::string before;
        std::string name;  // letters, UTF-8
        std::string after;
    } cases[] = {
        {"Windows-1252 stays Windows-1252 byte for byte", "M\xFCller\r\n\"a, \x80\"\r\n", zoe,
         "M\xFCller\r\n\"a, \x80\"\r\nZo\xEB\r\n"},
        {"ASCII into Windows-1252", "M\xFCller\r\n", "new", "M\xFCller\r\nnew\r\n"},
        {"UTF-8", mueller + "\r\n", zhan, mueller + "\r\n" + zhan + "\r\n"},
        {"UTF-8 keeps its byte-order mark", "\xEF\xBB\xBF" + mueller + "\n", zoe,
         "\xEF\xBB\xBF" + mueller + "\r\n" + zoe + "\r\n"},
        {"pure ASCII takes UTF-8", "red\r\n", zhan, "red\r\n" + zhan + "\r\n"},
        {"an empty file takes UTF-8", "", mueller, mueller + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ListCatalogue cat;
        cat.write("Face/content.txt", c.before);
        std::vector<std::string> before;
        // An empty file holds no entry to read, so the expected list starts out empty.
        if (!c.before.empty()) {
            ASSERT_TRUE(read_list_file(cat.catalogue(), "Face\\content.txt", before).ok());
        }
        const Status s = append_part_name(cat.catalogue(), "face\\content.txt", c.name);
        ASSERT_TRUE(s.ok()) << s.message();
        EXPECT_EQ(cat.read("Face/content.txt"), c.after);
        std::vector<std::string> after;
        ASSERT_TRUE(read_list_file(cat.catalogue(), "Face\\content.txt", after).ok());
        // read_list_file gives letters as UTF-8 whatever the file's encoding, unlike
        // read_list_fields, which passes the bytes on. The name can therefore be compared in the
        // form it was given.
        before.push_back(c.name);
        EXPECT_EQ(after, before);
    }
}

TEST(AppendPartName, RefusesANameAnAnsiListFileCannotHoldWritingNothing) {
    // In the second row the byte FC alone makes the file ANSI, but it stands behind a closing
    // quote and is dropped on reading. The rewritten file would hold red and the bytes C3 BC,
    // which are valid UTF-8, so the next read would take the file for UTF-8 and show one other
    // letter instead of the two given.
    const struct {
        const char* what;
        std::string before;
        std::string name;  // letters, UTF-8
        std::vector<std::string> reason_parts;
    } cases[] = {
        {"a Cyrillic letter",
         "M\xFCller\r\n",
         "\xD0\x96"
         "an",
         {"ANSI text (Windows-1252)", "no letter \"\xD0\x96\"", "saved as UTF-8"}},
        // "Ã¼" is C3 BC in Windows-1252, which UTF-8 reads as "ü".
        {"a file that is ANSI only in text its reading drops",
         "\"red\"\xFC\r\n",
         "\xC3\x83\xC2\xBC",
         {"would change the letters", "saved as UTF-8"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ListCatalogue cat;
        cat.write("Face/content.txt", c.before);
        const Status s = append_part_name(cat.catalogue(), "face\\content.txt", c.name);
        EXPECT_FALSE(s.ok());
        // The status names the file relative to the catalogue's root and in the spelling found on
        // disk, not as the caller wrote it.
        EXPECT_EQ(s.file(), "Face/content.txt");
        for (const std::string& part : c.reason_parts)
            EXPECT_NE(s.reason().find(part), std::string::npos) << s.reason();
        // The refusal must come before the file is touched.
        EXPECT_EQ(cat.read("Face/content.txt"), c.before);
        // The same refusal, reached without a catalogue, must give the same reasons.
        const Result<std::string> content = list_with_name(c.before, c.name);
        ASSERT_FALSE(content);
        EXPECT_EQ(content.status().file(), "");  // the list file is named by its caller
        for (const std::string& part : c.reason_parts)
            EXPECT_NE(content.message().find(part), std::string::npos) << content.message();
    }
}

TEST(AppendPartName, HasNoEntryLimit) {
    for (int entries : {998, 999, 5000}) {
        ListCatalogue cat;
        std::string list;
        // These lines are already in the form a rewrite produces, so the expected file is simply
        // the old text plus one line.
        for (int i = 0; i < entries; ++i) list += "part " + std::to_string(i) + "\r\n";
        cat.write("Shoes/content.txt", list);
        ASSERT_TRUE(append_part_name(cat.catalogue(), "shoes\\content.txt", "newest").ok());
        EXPECT_EQ(cat.read("Shoes/content.txt"), list + "newest\r\n");
    }
}

TEST(AppendPartName, AFailedRewriteKeepsTheListFileAsItWas) {
    ListCatalogue cat;
    std::string list;
    // Ten lines of 8 bytes, ninety of 9 and two hundred of 10 make 2890 bytes, so the rewrite runs
    // into the limit partway.
    for (int i = 0; i < 300; ++i) list += "part " + std::to_string(i) + "\r\n";
    cat.write("Shoes/content.txt", list);
    // Declared outside the block so that the result outlives the limit, and the checks run after
    // the limit object is gone.
    Status s;
    {
        FileSizeLimit limit(1000);  // the new content is about 3 KB
        s = append_part_name(cat.catalogue(), "shoes\\content.txt", "newest");
    }
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.reason().find("File too large"), std::string::npos) << s.reason();
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // beginning of the message.
    EXPECT_EQ(s.message().rfind("Cannot write \"", 0), 0u)
        << "a failed write is no failed read: " << s.message();
    EXPECT_EQ(cat.read("Shoes/content.txt"), list);
    std::vector<std::string> files;
    // The partly written new content must not stay behind under another name.
    for (const auto& e : fs::directory_iterator(cat.dir / "Shoes"))
        files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"content.txt"});
}

TEST(AppendPartName, AMissingListFileFailsNamingIt) {
    ListCatalogue cat;
    fs::remove(cat.dir / "Hands/content.txt");
    // The old entries are read before anything is written, so this is reported as a failed read. A
    // missing list is not treated like an empty one: the append must not create it.
    const Status s = append_part_name(cat.catalogue(), "hands\\content.txt", "x");
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.file().find("content.txt"), std::string::npos);
    EXPECT_FALSE(s.reason().empty());
    EXPECT_EQ(s.message().rfind("Cannot read \"", 0), 0u) << s.message();
    EXPECT_FALSE(fs::exists(cat.dir / "Hands/content.txt"));
}

TEST(ReadListFile, ReadsUnderTheCataloguesRootAndNamesTheFileRelativeToIt) {
    test::TempDir dir;
    test::write_file(dir / "one/Face/content.txt", "first\r\n");
    test::write_file(dir / "two/face/CONTENT.txt", "second\r\n");
    std::vector<std::string> fields;
    ASSERT_TRUE(read_list_file(Catalogue(dir / "one"), "Face\\content.txt", fields).ok());
    EXPECT_EQ(fields, (std::vector<std::string>{"first"}));
    // The same vector is used again, and first must be gone from it: each successful read replaces
    // the content.
    ASSERT_TRUE(read_list_file(Catalogue(dir / "two"), "Face\\content.txt", fields).ok());
    EXPECT_EQ(fields, (std::vector<std::string>{"second"}));
    // This root does not exist, so no spelling can be looked up; the status still gives the path
    // with a forward slash and without the root. As Face is missing too, the reason speaks of the
    // folder and not of the file.
    const Status missing = read_list_file(Catalogue(dir / "three"), "Face\\content.txt", fields);
    EXPECT_EQ(missing.file(), "Face/content.txt");
    EXPECT_EQ(missing.reason(), "folder not found");
}

}  // namespace
}  // namespace cvx
