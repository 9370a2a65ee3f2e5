// Names and file names for CSV, JSON and the shell.
#include "simulation/report_text.h"

#include <algorithm>
#include <cstdio>

#include "core/utf8.h"

std::string validUtf8(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t length = utf8CharacterLength(bytes);
        // A length of 0 means no valid character starts here. Skipping only that one byte lets the
        // next byte be tried afresh, so a bad lead byte does not also take the valid character
        // that follows it.
        if (length == 0) {
            text += "\xEF\xBF\xBD"; // U+FFFD REPLACEMENT CHARACTER
            bytes.remove_prefix(1);
        } else {
            text += bytes.substr(0, length);
            bytes.remove_prefix(length);
        }
    }
    return text;
}

std::string hexBytes(std::string_view bytes)
{
    constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // The high nibble comes first, so 0xEB gives 'e' and then 'b'.
        hex += digits[byte >> 4];
        hex += digits[byte & 0xF];
    }
    return hex;
}

std::string shownOnScreen(std::string text)
{
    // Each byte is replaced in place, so the length is kept, and bytes of multibyte UTF-8
    // characters (all 0x80 or above) pass untouched.
    std::replace_if(
        text.begin(), text.end(),
        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, '?');
    return text;
}

std::string shellWord(std::string_view text)
{
    const auto plain = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("_-+.,/:@%").find(c) != std::string_view::npos;
    };
    // An empty word falls through to the quoting below and becomes '', so the shell still sees one
    // argument.
    if (!text.empty() && std::all_of(text.begin(), text.end(), plain)) {
        return std::string(text);
    }
    const auto control = [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) == 0x7F;
    };
    if (std::none_of(text.begin(), text.end(), control)) {
        std::string quoted = "'";
        for (const char c : text) {
            // Nothing escapes inside single quotes, so a quote closes the string, adds an escaped
            // quote and reopens it: it's becomes 'it'\''s'.
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        }
        return quoted + "'";
    }
    std::string quoted = "$'";
    for (const char c : text) {
        if (control(c)) {
            char escape[8];
            // A newline (0x0A) gives \012; three octal digits reach every byte value up to 0377.
            std::snprintf(escape, sizeof escape, "\\%03o", static_cast<unsigned char>(c));
            quoted += escape;
        } else if (c == '\'' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}
