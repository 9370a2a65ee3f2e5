// UTF-8 as the programs judge it: a name shown on another screen, a name written for
// other programs to read.
#pragma once

#include <cstddef>
#include <string_view>

// The length of the valid UTF-8 character that starts text (not empty), or 0 if none
// does: no stray or missing continuation byte, overlong form, surrogate or code point
// past U+10FFFF.
std::size_t utf8CharacterLength(std::string_view text);
