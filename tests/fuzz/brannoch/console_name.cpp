// Fuzz target: the console's name read, word after word until the input ends. Each
// name must be the next word, whole when it has at most 95 bytes, otherwise cut to
// at most 95 bytes; where the word is UTF-8 the cut falls at the last character
// boundary that fits. The white space after the word stays in the input.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "core/console.h"
#include "fuzz_check.h"

namespace {

// The bytes of the UTF-8 character a byte starts, or 0 when it starts none.
std::size_t characterLength(unsigned char lead)
{
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC0 && lead < 0xE0) {
        return 2;
    }
    if (lead >= 0xE0 && lead < 0xF0) {
        return 3;
    }
    return lead >= 0xF0 && lead < 0xF8 ? 4 : 0;
}

bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

void checkName(const std::string& name, const std::string& word)
{
    fuzzCheck(word.compare(0, name.size(), name) == 0, "the name is not the start of the word");
    if (word.size() <= maxNameBytes) {
        fuzzCheck(name == word, "a word that fits was cut");
        return;
    }
    fuzzCheck(name.size() <= maxNameBytes && name.size() + 3 >= maxNameBytes,
              "a long word was not cut to 95 bytes or just under");
    // Walk the characters that start within the first 95 bytes; where they are all
    // sound UTF-8 the cut must fall on the last boundary within 95 bytes.
    std::size_t at = 0;
    std::size_t boundary = 0;
    while (at <= maxNameBytes) {
        boundary = at;
        const std::size_t length = characterLength(static_cast<unsigned char>(word[at]));
        if (length == 0 || at + length > word.size()) {
            return;
        }
        for (std::size_t i = 1; i < length; ++i) {
            if (!isContinuation(word[at + i])) {
                return;
            }
        }
        at += length;
    }
    fuzzCheck(name.size() == boundary, "the cut splits a character or cuts more than one");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    std::ostringstream out;
    Console console(in, out);

    std::size_t at = 0;
    for (;;) {
        const std::size_t start = skipBlanks(text, at);
        std::string name;
        bool ended = false;
        try {
            name = console.readName();
        } catch (const InputEnded&) {
            ended = true;
        }
        if (start == text.size()) {
            fuzzCheck(ended, "only white space was left, yet the read did not end");
            break;
        }
        fuzzCheck(!ended, "the read ended although a word was left");
        std::size_t end = start;
        while (end < text.size() && !isBlank(text[end])) {
            ++end;
        }
        checkName(name, text.substr(start, end - start));
        at = end;
        const auto taken = in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in);
        fuzzCheck(static_cast<std::size_t>(taken) == at, "the read did not stop after the word");
    }
    fuzzCheck(out.str().empty(), "the read printed something");
    return 0;
}
