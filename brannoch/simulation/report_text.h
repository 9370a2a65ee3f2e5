// Text as the reports write it: names and file names made valid UTF-8 for CSV and JSON,
// their exact bytes as hex, shown on the screen, and a word quoted for the shell.
#pragma once

#include <string>
#include <string_view>

// bytes with each byte that is not part of a valid UTF-8 character (a stray or
// missing continuation byte, an overlong form, a surrogate, a code point past
// U+10FFFF) replaced by U+FFFD, one for each such byte. Valid UTF-8 comes back as it is.
std::string validUtf8(std::string_view bytes);

// bytes as lower-case hex, two digits a byte: "Zo\xEB" gives "5a6feb".
std::string hexBytes(std::string_view bytes);

// text with its control characters (C0 and DEL) shown as '?', so that none of them
// reaches the terminal and a line stays one line.
std::string shownOnScreen(std::string text);

// text as one word of a shell command: as it is when it holds only characters no
// shell gives a meaning to, else in single quotes, or, where it holds control
// characters, as $'...' with those characters as octal escapes.
std::string shellWord(std::string_view text);
