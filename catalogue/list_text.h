#pragma once
// The one rule by which the bytes of a list file ("content.txt") are text.
//
// A list file is UTF-8 when the whole file is valid UTF-8 (a UTF-8 byte-order mark
// at its start, as Notepad writes one, is allowed and is no part of the first name);
// otherwise it is ANSI text: the system's ANSI code page on Windows, Windows-1252
// elsewhere, so that a catalogue made on a Western Windows reads the same on Linux.
// Pure ASCII is both. The rule is decided once per file, never per name: a file
// that holds one name that is no UTF-8 is ANSI throughout.
//
// Inside the programs a part name is its letters as UTF-8, whatever the file's
// encoding: that is what the lists show, what names given on the command line are
// matched against and what the picture's file name is made of (on Windows turned
// into UTF-16 by files/path_text). Only the part import's rewrite of a list file
// keeps the bytes as they were read (list_file.h), and it appends a new name in
// the file's own encoding.
//
// Windows-1252 maps each of its 256 bytes to one letter; the five bytes it leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) keep their Latin-1 control characters,
// as Windows maps them, so every byte comes back unchanged. A system whose ANSI code
// page is UTF-8 reads list files that are no UTF-8 as Windows-1252 as well.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace cvx {

enum class ListEncoding {
    Utf8,  // valid UTF-8 (pure ASCII included)
    Ansi,  // the ANSI code page (Windows-1252 off Windows)
};

// The UTF-8 byte-order mark.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// 3 when `data` begins with the UTF-8 byte-order mark, else 0.
std::size_t byte_order_mark_size(std::string_view data);

// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// How the list file whose whole content is `data` is read.
ListEncoding list_encoding(std::string_view data);

// The letters, as UTF-8, of a name read from a list file of `encoding`.
std::string name_letters(std::string_view bytes, ListEncoding encoding);

// The bytes a list file of `encoding` holds for the name whose letters (UTF-8) are
// `letters`; nothing when the ANSI code page has no byte for one of them, which is
// then `missing` (the first such letter, as UTF-8), when given.
std::optional<std::string> name_bytes(std::string_view letters, ListEncoding encoding,
                                      std::string* missing = nullptr);

// The name whose letters are `letters` as the bytes of the ANSI code page, where
// that differs from its UTF-8 bytes: the file name its picture has in a catalogue
// copied byte for byte from Windows onto a system whose file names are bytes
// (Linux). Readers look there when no file answers to the letters. Nothing on
// Windows (its file names are letters), for pure ASCII, or where the code page has
// no byte for a letter.
std::optional<std::string> ansi_file_spelling(std::string_view letters);

// Text that comes by itself rather than from a list file (a name given on the
// command line or in a recipe file) read by the same rule, applied to that text
// alone: its bytes when they are UTF-8, else its letters in the ANSI code page.
std::string text_letters(std::string_view bytes);

// The ANSI code page as messages name it: "Windows-1252", on Windows the system's
// ("Windows-1251", "code page 932").
std::string ansi_code_page_name();

}  // namespace cvx
