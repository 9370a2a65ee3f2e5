// The console seam: formatted output and the scanf-like reads of the duel.
#include "core/console.h"

#include <cstring>
#include <istream>
#include <ostream>

#include "core/whole_number.h"

namespace {

bool isContinuationByte(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Cuts a name to maxNameBytes, backing off to the start of a UTF-8 character that
// the cut would split.
void cutName(std::string& name)
{
    if (name.size() <= maxNameBytes) {
        return;
    }
    std::size_t end = maxNameBytes;
    std::size_t back = end;
    while (back > 0 && end - back < 3 &&
           isContinuationByte(static_cast<unsigned char>(name[back]))) {
        --back;
    }
    if (back != end && static_cast<unsigned char>(name[back]) >= 0xC0) {
        end = back;
    }
    name.resize(end);
}

} // namespace

Console::Console(std::istream& in, std::ostream& out, KeyPause keyPause, bool utf8)
    : in_(in), out_(out), input_(in.rdbuf()), output_(out.rdbuf()),
      direct_(dynamic_cast<OutputBuffer*>(output_)), keyPause_(keyPause), utf8_(utf8)
{
}

namespace {

// Writes number in decimal at to and returns the end.
char* writeNumber(char* to, int number)
{
    unsigned magnitude = static_cast<unsigned>(number);
    if (number < 0) {
        *to++ = '-';
        magnitude = 0u - magnitude;
    }
    int digits = 1;
    for (unsigned rest = magnitude; rest >= 10; rest /= 10) {
        ++digits;
    }
    char* const end = to + digits;
    char* at = end;
    do {
        *--at = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    return end;
}

char* copy(char* to, const char* text, std::size_t count)
{
    std::memcpy(to, text, count);
    return to + count;
}

} // namespace

// A message is filled in at the end of the output buffer, with room for the longest it
// can be taken in one step. Another stream buffer gets the message in one piece from
// the stack.
void Console::write(std::string_view format, const Argument* arguments, std::size_t count)
{
    constexpr std::size_t longestNumber = 11; // "-2147483648"
    const Argument* const last = arguments + count;
    std::size_t longest = format.size();
    for (const Argument* argument = arguments; argument != last; ++argument) {
        longest += argument->isNumber ? longestNumber : argument->text.size();
    }
    char onStack[512];
    std::string onHeap;
    char* start = direct_ != nullptr ? direct_->reserve(longest) : nullptr;
    const bool reserved = start != nullptr;
    if (!reserved) {
        if (longest <= sizeof onStack) {
            start = onStack;
        } else {
            onHeap.resize(longest);
            start = onHeap.data();
        }
    }

    char* to = start;
    const char* piece = format.data();
    const char* search = piece;
    const char* const end = format.data() + format.size();
    while (arguments != last) {
        const char* const at = static_cast<const char*>(
            std::memchr(search, '%', static_cast<std::size_t>(end - search)));
        if (at == nullptr) {
            break;
        }
        if (end - at >= 2 && (at[1] == 's' || at[1] == 'd')) {
            to = copy(to, piece, static_cast<std::size_t>(at - piece));
            to = arguments->isNumber ? writeNumber(to, arguments->number)
                                     : copy(to, arguments->text.data(), arguments->text.size());
            ++arguments;
            piece = search = at + 2;
        } else {
            search = at + 1;
        }
    }
    to = copy(to, piece, static_cast<std::size_t>(end - piece));

    if (reserved) {
        direct_->commit(to);
    } else {
        output_->sputn(start, to - start);
    }
}

// Output waits in its buffer while the answers are at hand, as they are when they come
// from a file or a pipe; it is written out only when the next character has to be
// waited for, so the player sees every question before it is asked.
int Console::peekAfterWait()
{
    if (!in_.good()) {
        return endOfInput;
    }
    if (input_->in_avail() <= 0) {
        out_.flush();
    }
    const int c = input_->sgetc();
    if (c == endOfInput) {
        in_.setstate(std::ios::eofbit);
    }
    return c;
}

int Console::skipWhiteSpace()
{
    int c = peek();
    while (c != endOfInput && isWhiteSpace(c)) {
        get();
        c = peek();
    }
    if (c == endOfInput) {
        throw InputEnded{};
    }
    return c;
}

void Console::discardRestOfLine()
{
    int c = get();
    while (c != endOfInput && c != '\n') {
        c = get();
    }
}

bool Console::readNumber(int& field)
{
    skipWhiteSpace();
    struct Source {
        Console& console;
        int peek() { return console.peek(); }
        int get() { return console.get(); }
    } source{*this};
    const std::optional<int> number = scanWholeNumber(source);
    if (!number) {
        discardRestOfLine();
        return false;
    }
    field = *number;
    return true;
}

char Console::readYesNo()
{
    for (;;) {
        const int c = get();
        if (c == endOfInput) {
            throw InputEnded{};
        }
        if (c == 'y' || c == 'Y' || c == 'n' || c == 'N') {
            return static_cast<char>(c);
        }
    }
}

std::string Console::readName()
{
    int c = skipWhiteSpace();
    std::string name;
    while (c != endOfInput && !isWhiteSpace(c)) {
        name += static_cast<char>(c);
        get();
        c = peek();
    }
    cutName(name);
    return name;
}

void Console::readCharacter(char& answer)
{
    const int c = get();
    if (c != endOfInput) {
        answer = static_cast<char>(c);
    }
}

void Console::pauseForKey()
{
    // Without a key to wait for (answers from a file or a pipe) nothing needs showing yet.
    if (keyPause_ != nullptr) {
        out_.flush();
        keyPause_();
    }
}
