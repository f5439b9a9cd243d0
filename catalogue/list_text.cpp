/*
 * Decides whether bytes are UTF-8 or ANSI text and converts names between the two. One strict
 * UTF-8 scanner serves both the check of a whole file and the walk over a name's letters. On
 * Windows the ANSI side goes through UTF-16 and the system code page, with a built-in Windows-1252
 * table standing in when that page is UTF-8; elsewhere the table does all the work. Reading maps
 * bytes to letters, and writing accepts a letter only when an exact counterpart exists.
 */
#include "list_text.h"

#include <algorithm>
#include <array>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace cvx {

namespace {

// Windows-1252: Latin-1 but for the bytes 0x80 to 0x9F, which hold the euro sign,
// curly quotes, dashes and a few letters. The five bytes that the code page leaves
// unassigned keep their Latin-1 control character, as Windows maps them.
constexpr char32_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Each trailing byte carries six bits and the lead byte the rest: U+20AC becomes E2 82 AC. The
// value isn't checked for surrogates or an upper limit; the caller here passes only table entries
// and plain byte values.
void append_utf8(std::string& out, char32_t letter) {
    if (letter < 0x80) {
        out += static_cast<char>(letter);
    } else if (letter < 0x800) {
        out += static_cast<char>(0xC0 | (letter >> 6));
        out += static_cast<char>(0x80 | (letter & 0x3F));
    } else if (letter < 0x10000) {
        out += static_cast<char>(0xE0 | (letter >> 12));
        out += static_cast<char>(0x80 | ((letter >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (letter & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (letter >> 18));
        out += static_cast<char>(0x80 | ((letter >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((letter >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (letter & 0x3F));
    }
}

// The length of the well-formed UTF-8 sequence at `at`, or 0 when there is none.
std::size_t utf8_sequence_size(std::string_view bytes, std::size_t at) {
    // Plain char may be signed, so without this cast a byte such as 0xE2 would compare as negative
    // and pass for ASCII.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t size = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong form
        if (lead == 0xED) high = 0x9F;  // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        if (lead == 0xF0) low = 0x90;   // no overlong form
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        // Continuation bytes can't start a letter, 0xC0 and 0xC1 could only start overlong forms,
        // and leads above 0xF4 would exceed U+10FFFF.
        return 0;
    }
    // Must come before the reads below: a sequence cut off by the end of the data counts as
    // malformed and is never read past the end.
    if (at + size > bytes.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < size; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    return size;
}

std::string from_windows_1252(std::string_view bytes) {
    std::string letters;
    // Two bytes per letter is an estimate; the euro sign and others from the table take three, and
    // the string then grows by itself.
    letters.reserve(bytes.size() * 2);
    for (char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        // Outside 0x80 to 0x9F the byte is its own code point: 0xE4 is U+00E4, written C3 A4.
        append_utf8(letters, byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte);
    }
    return letters;
}

// The Windows-1252 byte of one letter (as UTF-8), if the code page has one.
std::optional<char> windows_1252_byte(std::string_view letter) {
    // Built once, by the decoder itself, so both directions agree. The index is the byte, and as
    // all 256 letters differ, the position found below is the only answer.
    static const std::array<std::string, 256> letters = [] {
        std::array<std::string, 256> all;
        for (int byte = 0; byte < 256; ++byte) {
            const char ch = static_cast<char>(byte);
            all[static_cast<std::size_t>(byte)] = from_windows_1252(std::string_view(&ch, 1));
        }
        return all;
    }();
    const auto found = std::find(letters.begin(), letters.end(), letter);
    if (found == letters.end()) return std::nullopt;
    return static_cast<char>(found - letters.begin());
}

#ifdef _WIN32

// A system set to "UTF-8 for worldwide language support" has no ANSI code page
// that could read a file that is no UTF-8: Windows-1252 serves there.
bool ansi_is_windows_1252() { return GetACP() == CP_UTF8; }

// The first call asks for the length, the second fills the buffer. Empty text returns early
// because the API treats a zero length as an error; a failed conversion also gives an empty
// string.
std::wstring widened(std::string_view text, unsigned code_page) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int n = MultiByteToWideChar(code_page, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(code_page, 0, text.data(), size, wide.data(), n);
    return wide;
}

std::string from_ansi(std::string_view bytes) {
    if (ansi_is_windows_1252()) return from_windows_1252(bytes);
    const std::wstring wide = widened(bytes, CP_ACP);
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string letters(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, letters.data(), n, nullptr, nullptr);
    return letters;
}

// The ANSI bytes of one letter (as UTF-8), if the code page has them: no best-fit
// stand-in (an "a" for an "ä"), only the letter itself.
std::optional<std::string> ansi_bytes(std::string_view letter) {
    if (ansi_is_windows_1252()) {
        const std::optional<char> byte = windows_1252_byte(letter);
        return byte ? std::optional<std::string>(std::string(1, *byte)) : std::nullopt;
    }
    const std::wstring wide = widened(letter, CP_UTF8);
    const int size = static_cast<int>(wide.size());
    BOOL defaulted = FALSE;
    const int n =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, nullptr, &defaulted);
    if (n <= 0 || defaulted) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, bytes.data(), n, nullptr,
                        &defaulted);
    // Reading the bytes back must give the same letter. This also turns away a malformed input
    // byte, which widening replaces with another character.
    if (defaulted || from_ansi(bytes) != letter) return std::nullopt;
    return bytes;
}

#else

std::string from_ansi(std::string_view bytes) { return from_windows_1252(bytes); }

std::optional<std::string> ansi_bytes(std::string_view letter) {
    const std::optional<char> byte = windows_1252_byte(letter);
    return byte ? std::optional<std::string>(std::string(1, *byte)) : std::nullopt;
}

#endif

}  // namespace

// substr shortens itself to the data, so input under three bytes simply compares unequal.
std::size_t byte_order_mark_size(std::string_view data) {
    return data.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark ? kUtf8ByteOrderMark.size() : 0;
}

bool is_valid_utf8(std::string_view bytes) {
    // Every accepted sequence has at least one byte, so the loop advances; empty input is valid.
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t size = utf8_sequence_size(bytes, at);
        if (size == 0) return false;
        at += size;
    }
    return true;
}

// A mark doesn't settle the matter: marked data with a malformed byte after it is still ANSI.
// "caf" followed by a final 0xE9 is ANSI too, as that lead byte needs two more.
ListEncoding list_encoding(std::string_view data) {
    return is_valid_utf8(data.substr(byte_order_mark_size(data))) ? ListEncoding::Utf8 : ListEncoding::Ansi;
}

// UTF-8 bytes are copied without a check, and a byte-order mark is not removed, so callers strip
// it first if it must not join the name.
std::string name_letters(std::string_view bytes, ListEncoding encoding) {
    return encoding == ListEncoding::Utf8 ? std::string(bytes) : from_ansi(bytes);
}

std::optional<std::string> ansi_file_spelling(std::string_view letters) {
#ifdef _WIN32
    (void)letters;
    return std::nullopt;
#else
    std::optional<std::string> bytes = name_bytes(letters, ListEncoding::Ansi);
    // Equal bytes would only name the same file again. "ä" goes from C3 A4 to the single byte E4,
    // so it is returned.
    if (bytes && *bytes == letters) return std::nullopt;
    return bytes;
#endif
}

std::optional<std::string> name_bytes(std::string_view letters, ListEncoding encoding, std::string* missing) {
    if (encoding == ListEncoding::Utf8) return std::string(letters);
    std::string bytes;
    for (std::size_t at = 0; at < letters.size();) {
        // A malformed byte has size 0 and is taken as a one-byte letter, which keeps the loop
        // moving; the lookup below then finds no match and reports it as missing.
        const std::size_t size = std::max<std::size_t>(utf8_sequence_size(letters, at), 1);
        const std::string_view letter = letters.substr(at, size);
        if (static_cast<unsigned char>(letter[0]) < 0x80) {
            bytes += letter;
        } else if (const std::optional<std::string> ansi = ansi_bytes(letter)) {
            bytes += *ansi;
        } else {
            if (missing) *missing = std::string(letter);
            // No partial name is returned. `missing` is written only on this path, so on success
            // it keeps its earlier content.
            return std::nullopt;
        }
        at += size;
    }
    return bytes;
}

std::string text_letters(std::string_view bytes) { return name_letters(bytes, list_encoding(bytes)); }

std::string ansi_code_page_name() {
#ifdef _WIN32
    const unsigned page = GetACP();
    // Has to agree with ansi_is_windows_1252, or messages would name a page other than the one
    // used for converting.
    if (page == CP_UTF8) return "Windows-1252";
    if (page >= 1250 && page <= 1258) return "Windows-" + std::to_string(page);
    return "code page " + std::to_string(page);
#else
    return "Windows-1252";
#endif
}

}  // namespace cvx
