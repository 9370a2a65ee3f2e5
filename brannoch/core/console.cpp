// The console seam: formatted output and the scanf-like reads of the duel.
#include "core/console.h"

#include <istream>
#include <ostream>

#include "core/whole_number.h"

namespace {

constexpr int endOfInput = std::char_traits<char>::eof();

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
    : in_(in), out_(out), keyPause_(keyPause), utf8_(utf8)
{
}

void Console::write(std::string_view format, std::initializer_list<std::string> arguments)
{
    auto next = arguments.begin();
    std::string text;
    text.reserve(format.size() + 32);
    for (std::size_t i = 0; i < format.size(); ++i) {
        const bool placeholder = format[i] == '%' && i + 1 < format.size() &&
                                 (format[i + 1] == 's' || format[i + 1] == 'd');
        if (placeholder && next != arguments.end()) {
            text += *next++;
            ++i;
        } else {
            text += format[i];
        }
    }
    out_ << text;
}

int Console::peek()
{
    return in_.peek();
}

int Console::get()
{
    return in_.get();
}

int Console::skipWhiteSpace()
{
    out_.flush();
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
    const std::optional<int> number = scanWholeNumber(in_);
    if (!number) {
        discardRestOfLine();
        return false;
    }
    field = *number;
    return true;
}

char Console::readYesNo()
{
    out_.flush();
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
    out_.flush();
    const int c = get();
    if (c != endOfInput) {
        answer = static_cast<char>(c);
    }
}

void Console::pauseForKey()
{
    out_.flush();
    if (keyPause_ != nullptr) {
        keyPause_();
    }
}
