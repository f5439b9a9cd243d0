// parse_int32 and parse_listing_line over arbitrary text, each against a second,
// plainly written reading of the same rules: the two must agree on every input,
// and an entry must format to a line that reads back as the same entry.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "soundbank/formats.h"

namespace {

// Bytes from 0 to 32 count as blanks, tabs and NUL included. Where char is signed, bytes from 128
// up would be negative without the cast and be trimmed too.
std::string_view reference_trim(std::string_view t) {
    while (!t.empty() && static_cast<unsigned char>(t.front()) <= 32) t.remove_prefix(1);
    while (!t.empty() && static_cast<unsigned char>(t.back()) <= 32) t.remove_suffix(1);
    return t;
}

// False for empty text, so a bare "0x" or "-" is no number.
bool all_of(std::string_view t, bool (*digit)(char)) {
    if (t.empty()) return false;
    for (char c : t)
        if (!digit(c)) return false;
    return true;
}

bool is_dec(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_dec(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Stops at one digit, so "000" becomes "0", and zeros in front don't count towards the length
// limits.
std::string_view without_leading_zeros(std::string_view t) {
    while (t.size() > 1 && t.front() == '0') t.remove_prefix(1);
    return t;
}

std::optional<std::int32_t> reference_number(std::string_view t) {
    for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        // The first prefix that fits decides: what follows must be hex, with no second try as
        // decimal. A sign before a prefix fails further down, since "-0x10" leaves "0x10", which
        // isn't all decimal digits.
        if (t.substr(0, prefix.size()) != prefix) continue;
        const std::string_view digits = t.substr(prefix.size());
        if (!all_of(digits, is_hex)) return std::nullopt;
        const std::string_view short_form = without_leading_zeros(digits);
        // Eight hex digits fill 32 bits, so the conversion can't overflow; the bits are then taken
        // as signed, and "0xFFFFFFFF" gives -1.
        if (short_form.size() > 8) return std::nullopt;
        std::uint32_t value = 0;
        std::from_chars(short_form.data(), short_form.data() + short_form.size(), value, 16);
        return static_cast<std::int32_t>(value);
    }
    bool negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    if (!all_of(t, is_dec)) return std::nullopt;
    const std::string_view short_form = without_leading_zeros(t);
    // Ten digits fit in 64 bits, so the range check sees the true value. It comes after the sign
    // because "-2147483648" is valid and "2147483648" is not.
    if (short_form.size() > 10) return std::nullopt;
    std::int64_t value = 0;
    std::from_chars(short_form.data(), short_form.data() + short_form.size(), value);
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// With tabs between them, a.wav, 1, $10 and x give the entry a.wav, 1, 16; text from a third tab
// on is ignored. Trimming the whole line first removes tabs at its ends, so the name is never
// empty and a line with nothing after its second tab is no entry.
std::optional<cvx::ListingEntry> reference_entry(std::string_view line) {
    line = reference_trim(line);
    if (line.empty() || line.front() == ';') return std::nullopt;
    const std::size_t tab1 = line.find('\t');
    if (tab1 == std::string_view::npos) return std::nullopt;
    const std::size_t tab2 = line.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos) return std::nullopt;
    std::string_view second = line.substr(tab2 + 1);
    second = second.substr(0, second.find('\t'));
    const auto u1 = reference_number(reference_trim(line.substr(tab1 + 1, tab2 - tab1 - 1)));
    const auto u2 = reference_number(reference_trim(second));
    if (!u1 || !u2) return std::nullopt;
    return cvx::ListingEntry{std::string(reference_trim(line.substr(0, tab1))), *u1, *u2};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto number = cvx::parse_int32(text);
    FUZZ_CHECK(number == reference_number(text));
    if (number) FUZZ_CHECK(cvx::parse_int32(std::to_string(*number)) == number);
    FUZZ_CHECK(cvx::trim_blanks(text) == reference_trim(text));

    const auto entry = cvx::parse_listing_line(text);
    FUZZ_CHECK(entry == reference_entry(text));
    if (entry) {
        FUZZ_CHECK(!entry->wav_file.empty());
        FUZZ_CHECK(entry->wav_file.find('\t') == std::string::npos);
        std::string line = cvx::format_listing_entry(entry->wav_file, entry->unknown1, entry->unknown2);
        FUZZ_CHECK(line.size() >= 2 && line.substr(line.size() - 2) == "\r\n");
        line.resize(line.size() - 2);
        // The entries are compared, not the text, since spellings such as "$10" and "16" stand for
        // the same number.
        FUZZ_CHECK(cvx::parse_listing_line(line) == entry);
    }
    return 0;
}
