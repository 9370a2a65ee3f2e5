// The console seam: formatted output and the scanf-like reads of the duel.
#include "core/console.h"

#include <algorithm>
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
      directInput_(dynamic_cast<InputBuffer*>(input_)),
      direct_(dynamic_cast<OutputBuffer*>(output_)), keyPause_(keyPause), utf8_(utf8)
{
}

namespace {

// Writes number in decimal at to and returns the end. Dice and pools are small.
char* writeNumber(char* to, int number)
{
    unsigned magnitude = static_cast<unsigned>(number);
    if (number < 0) {
        *to++ = '-';
        magnitude = 0u - magnitude;
    }
    if (magnitude < 10) {
        *to = static_cast<char>('0' + magnitude);
        return to + 1;
    }
    int digits = 2;
    for (unsigned rest = magnitude / 100; rest != 0; rest /= 10) {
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

[[gnu::always_inline]] inline char* Console::fillIn(char* to, const Message& message,
                                                    const Argument* arguments, std::size_t count)
{
    const std::string_view format = message.text();
    std::size_t piece = 0;
    const auto fill = [](char* at, const Argument& argument) {
        return argument.isNumber ? writeNumber(at, argument.number)
                                 : copy(at, argument.text.data(), argument.text.size());
    };
    if (message.found()) {
        const std::size_t filled = std::min(count, message.count());
        for (std::size_t i = 0; i < filled; ++i) {
            const std::size_t at = message.placeholderAt(i);
            to = copy(to, format.data() + piece, at - piece);
            to = fill(to, arguments[i]);
            piece = at + 2;
        }
    } else {
        std::size_t i = 0;
        for (std::size_t at = format.find('%'); at != std::string_view::npos && i < count;
             at = format.find('%', at + 1)) {
            if (at + 1 < format.size() && (format[at + 1] == 's' || format[at + 1] == 'd')) {
                to = copy(to, format.data() + piece, at - piece);
                to = fill(to, arguments[i++]);
                piece = at + 2;
                ++at;
            }
        }
    }
    return copy(to, format.data() + piece, format.size() - piece);
}

// A message is filled in at the end of the program's output buffer, in the room for
// the longest it can be.
void Console::write(const Message& message, const Argument* arguments, std::size_t count,
                    std::size_t longest)
{
    if (direct_ != nullptr) {
        if (char* const room = direct_->reserve(longest)) {
            direct_->commit(fillIn(room, message, arguments, count));
            return;
        }
    }
    writeElsewhere(message, arguments, count, longest);
}

// Any other stream buffer gets the message in one piece, filled in on the stack.
void Console::writeElsewhere(const Message& message, const Argument* arguments, std::size_t count,
                             std::size_t longest)
{
    char onStack[512];
    std::string onHeap;
    char* start = onStack;
    if (longest > sizeof onStack) {
        onHeap.resize(longest);
        start = onHeap.data();
    }
    const char* const end = fillIn(start, message, arguments, count);
    output_->sputn(start, end - start);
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
    while (isWhiteSpace(c)) {
        advance();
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
    // The scanner takes only a character it has just peeked at.
    struct Source {
        Console& console;
        int peek() { return console.peek(); }
        void get() { console.advance(); }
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
        advance();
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

void Console::type(std::string_view line)
{
    print(line);
    print("\n");
    if (typedAt_ == typed_.size()) {
        typed_.clear();
        typedAt_ = 0;
    }
    typed_.append(line);
    typed_ += '\n';
}
