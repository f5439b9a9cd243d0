/*
 * Turns bytes into a quoted JSON literal in two steps: first settle on UTF-8 text, then escape it
 * byte by byte.
 */
#include "json_text.h"

#include <QByteArray>
#include <QString>
#include <cstdio>

namespace cvx::cli {

std::string json_string(const std::string& bytes) {
    const QByteArray raw = QByteArray::fromStdString(bytes);
    const QString utf8 = QString::fromUtf8(raw);
    // Decoding replaces malformed bytes, so a changed round trip reveals them: a lone E9 comes
    // back as EF BF BD, is read as Latin-1 instead and becomes C3 A9.
    const std::string text = utf8.toUtf8() == raw ? bytes : QString::fromLatin1(raw).toUtf8().toStdString();
    std::string out = "\"";
    for (char ch : text) {
        // Where char is signed, bytes from 0x80 up would be negative and wrongly pass the test for
        // control characters.
        const auto byte = static_cast<unsigned char>(ch);
        switch (ch) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (byte < 0x20 || byte == 0x7f) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                    out += escaped;
                } else {
                    out += ch;
                }
        }
    }
    return out + "\"";
}

}  // namespace cvx::cli
