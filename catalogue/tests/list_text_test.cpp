// The list-text rule: which files are UTF-8 and which ANSI, the letters of their
// names, and the bytes a name takes in each.

#include <gtest/gtest.h>

#include <string>

#include "catalogue/list_text.h"

namespace cvx {
namespace {

struct EncodingCase {
    const char* what;
    std::string data;
    ListEncoding encoding;
};

TEST(ListEncoding, IsDecidedForTheWholeFile) {
    // One invalid sequence anywhere turns the whole file to ANSI, while empty and ASCII data,
    // valid in both, count as UTF-8. Invalid does not only mean a wrong byte pattern: C0 AF and E0
    // 80 AF spell the slash in more bytes than it needs, ED A0 80 would be the surrogate U+D800,
    // and F4 90 80 80 would be U+110000, one past the last code point.
    const EncodingCase cases[] = {
        {"empty", "", ListEncoding::Utf8},
        {"pure ASCII", "red\r\nblue\r\n", ListEncoding::Utf8},
        {"UTF-8", "M\xC3\xBCller\r\n\xD0\x96\r\n", ListEncoding::Utf8},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFM\xC3\xBCller\r\n", ListEncoding::Utf8},
        {"a byte-order mark alone", "\xEF\xBB\xBF", ListEncoding::Utf8},
        {"four-byte UTF-8", "\xF0\x9F\x98\x80\r\n", ListEncoding::Utf8},
        {"Windows-1252", "M\xFCller\r\n", ListEncoding::Ansi},
        {"one name no UTF-8 makes the whole file ANSI", "M\xC3\xBCller\r\nG\xFCnther\r\n",
         ListEncoding::Ansi},
        {"a byte-order mark not at the start", "red\r\n\xEF\xBB\xBF\xFF", ListEncoding::Ansi},
        {"a sequence cut short at the end", "M\xC3", ListEncoding::Ansi},
        {"an overlong form", "\xC0\xAF", ListEncoding::Ansi},
        {"an overlong three-byte form", "\xE0\x80\xAF", ListEncoding::Ansi},
        {"a surrogate", "\xED\xA0\x80", ListEncoding::Ansi},
        {"above U+10FFFF", "\xF4\x90\x80\x80", ListEncoding::Ansi},
        {"a lone continuation byte", "\x80", ListEncoding::Ansi},
    };
    for (const EncodingCase& c : cases) EXPECT_EQ(list_encoding(c.data), c.encoding) << c.what;
}

TEST(ListText, ByteOrderMarkSize) {
    EXPECT_EQ(byte_order_mark_size("\xEF\xBB\xBFred"), 3u);
    // Only the complete mark of three bytes counts; a part of it belongs to the text.
    EXPECT_EQ(byte_order_mark_size("\xEF\xBBred"), 0u);
    EXPECT_EQ(byte_order_mark_size("red"), 0u);
    EXPECT_EQ(byte_order_mark_size(""), 0u);
}

TEST(ListText, Windows1252LettersAsWindowsMapsThem) {
    // Windows-1252 assigns no character to 81, 8D, 8F, 90 and 9D. They become the control codes of
    // the same number, such as U+0081, so that each byte has a letter to come back from.
    const struct {
        unsigned char byte;
        const char* letter;  // as UTF-8
    } cases[] = {
        {'a', "a"},         {0x80, "\xE2\x82\xAC"}, {0x81, "\xC2\x81"}, {0x8A, "\xC5\xA0"},
        {0x8D, "\xC2\x8D"}, {0x8F, "\xC2\x8F"},     {0x90, "\xC2\x90"}, {0x93, "\xE2\x80\x9C"},
        {0x9D, "\xC2\x9D"}, {0x9F, "\xC5\xB8"},     {0xA0, "\xC2\xA0"}, {0xE9, "\xC3\xA9"},
        {0xFC, "\xC3\xBC"}, {0xFF, "\xC3\xBF"},
    };
    for (const auto& c : cases) {
        const std::string byte(1, static_cast<char>(c.byte));
        // The byte is printed as a number, since as a character it could be unreadable in the
        // output.
        EXPECT_EQ(name_letters(byte, ListEncoding::Ansi), c.letter) << int(c.byte);
    }
    EXPECT_EQ(name_letters("M\xFCller", ListEncoding::Ansi), "M\xC3\xBCller");
    EXPECT_EQ(name_letters("M\xC3\xBCller", ListEncoding::Utf8), "M\xC3\xBCller");
}

// Covers every byte value, zero included. A list can be read as letters and written back in ANSI
// without altering its old names only because this round trip loses nothing.
TEST(ListText, EveryWindows1252ByteComesBackUnchanged) {
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string letter = name_letters(byte, ListEncoding::Ansi);
        EXPECT_TRUE(is_valid_utf8(letter)) << b;
        EXPECT_EQ(name_bytes(letter, ListEncoding::Ansi), byte) << b;
    }
}

TEST(ListText, NameBytesInEachEncoding) {
    // A letter the encoding lacks gives no bytes at all, not a similar letter: a with a macron
    // does not become a plain a. Only the first such letter is reported; in the row with three
    // letters the first exists in Windows-1252, so the second is named and the third is not.
    const struct {
        const char* what;
        std::string letters;
        ListEncoding encoding;
        std::optional<std::string> bytes;
        std::string missing;
    } cases[] = {
        {"ASCII in ANSI", "red", ListEncoding::Ansi, std::string("red"), ""},
        {"a 1252 letter in ANSI", "M\xC3\xBCller", ListEncoding::Ansi, std::string("M\xFCller"), ""},
        {"the euro sign in ANSI", "\xE2\x82\xAC", ListEncoding::Ansi, std::string("\x80"), ""},
        {"Cyrillic in ANSI",
         "\xD0\x96"
         "an",
         ListEncoding::Ansi, std::nullopt, "\xD0\x96"},
        {"the first letter missing is named", "\xC3\xA9\xCE\xA9\xD0\x96", ListEncoding::Ansi, std::nullopt,
         "\xCE\xA9"},
        {"no best fit stands in", "\xC4\x81", ListEncoding::Ansi, std::nullopt, "\xC4\x81"},  // a macron
        {"Cyrillic in UTF-8",
         "\xD0\x96"
         "an",
         ListEncoding::Utf8,
         std::string("\xD0\x96"
                     "an"),
         ""},
    };
    for (const auto& c : cases) {
        // Starts empty for each row, so the check below also shows that a success reports no
        // letter.
        std::string missing;
        EXPECT_EQ(name_bytes(c.letters, c.encoding, &missing), c.bytes) << c.what;
        EXPECT_EQ(missing, c.missing) << c.what;
    }
}

// text_letters is given no encoding and decides from the text itself: C3 BC is valid UTF-8 and
// stays, while a lone FC is not and is converted from Windows-1252.
TEST(ListText, TextByItselfIsReadByTheSameRule) {
    EXPECT_EQ(text_letters("M\xC3\xBCller"), "M\xC3\xBCller");
    EXPECT_EQ(text_letters("M\xFCller"), "M\xC3\xBCller");
    EXPECT_EQ(text_letters("plain"), "plain");
    EXPECT_EQ(ansi_code_page_name(), "Windows-1252");
}

}  // namespace
}  // namespace cvx
