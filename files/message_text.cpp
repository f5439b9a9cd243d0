/*
 * Measures how much of the text fits, escapes that part byte by byte, and adds an ellipsis if some
 * was left out. The limit counts input bytes, so the result can be longer: a control byte grows to
 * two or four characters.
 */
#include "message_text.h"

namespace cvx::files {

namespace {

bool is_utf8_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

void append_escaped(std::string& out, unsigned char byte) {
    switch (byte) {
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            break;
    }
    if (byte < 0x20 || byte == 0x7F) {
        constexpr char kHex[] = "0123456789ABCDEF";
        out += "\\x";
        // High half first: byte 0x1B ends up as \x1B.
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0F];
        return;
    }
    out += static_cast<char>(byte);
}

}  // namespace

std::string message_text(std::string_view text, std::size_t limit) {
    std::size_t shown = text.size();
    // With limit 4 and "abcé" (five bytes), text[4] is the second byte of é, so the cut moves back
    // to 3.
    if (shown > limit) {
        // Cut before a UTF-8 continuation byte would split a character.
        shown = limit;
        while (shown > 0 && is_utf8_continuation(static_cast<unsigned char>(text[shown]))) --shown;
    }
    std::string out;
    out.reserve(shown + 8);
    for (std::size_t i = 0; i < shown; ++i) append_escaped(out, static_cast<unsigned char>(text[i]));
    if (shown < text.size()) out += "\xE2\x80\xA6";  // "…"
    return out;
}

std::string quoted_text(std::string_view text, std::size_t limit) {
    return "\"" + message_text(text, limit) + "\"";
}

}  // namespace cvx::files
