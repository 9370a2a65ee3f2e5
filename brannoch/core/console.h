// The duel's one seam to the outside: printing, the three kinds of read (numbers,
// yes/no letters, names) and the pause for a single key. Everything the duel says
// or asks goes through here, so a test can feed a string of answers and read back
// the exact output.
#pragma once

#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>

// Thrown by a read that needs input after standard input has ended; the program
// then says goodbye with a line break and exits normally.
struct InputEnded {};

inline constexpr std::size_t maxNameBytes = 95;

class Console {
  public:
    using KeyPause = void (*)();

    // keyPause waits for one key; without one the pause returns at once, as it
    // does when the answers come from a pipe or a file. utf8 says whether the
    // terminal's character set is UTF-8.
    Console(std::istream& in, std::ostream& out, KeyPause keyPause = nullptr, bool utf8 = false);

    // A message with "%s" and "%d" filled in order by the arguments; a name is
    // always printed as the text it is, never taken as a format.
    template <typename... Args> void print(std::string_view format, const Args&... args)
    {
        write(format, {toText(args)...});
    }

    // A "%d" read: true when a number was stored into field. Anything that is not
    // a number fitting 32 bits is dropped with the rest of its line and the field
    // keeps its value.
    bool readNumber(int& field);

    // A "%c" read repeated until one of y, Y, n, N arrives; returns that letter.
    char readYesNo();

    // A "%s" read: one word, cut to its first 95 bytes without splitting a
    // UTF-8 character.
    std::string readName();

    // Takes the next character of the line input into answer; at the end of the
    // input it takes nothing and leaves answer as it was.
    void readCharacter(char& answer);

    // The "press any key" pause.
    void pauseForKey();

    // The one-half sign in the terminal's character set.
    std::string_view oneHalf() const { return utf8_ ? "\xC2\xBD" : "\xBD"; }

  private:
    static std::string toText(int number) { return std::to_string(number); }
    static std::string toText(std::string_view text) { return std::string(text); }

    void write(std::string_view format, std::initializer_list<std::string> arguments);
    int peek();
    int get();
    int skipWhiteSpace();
    void discardRestOfLine();

    std::istream& in_;
    std::ostream& out_;
    KeyPause keyPause_;
    bool utf8_;
};
