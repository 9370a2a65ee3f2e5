// The duel's one seam to the outside: printing, the three kinds of read (numbers,
// yes/no letters, names) and the pause for a single key. Everything the duel says
// or asks goes through here, so a test can feed a string of answers and read back
// the exact output.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "core/stream_buffers.h"

// Thrown by a read that needs input after standard input has ended; the program
// then says goodbye with a line break and exits normally.
struct InputEnded {};

inline constexpr std::size_t maxNameBytes = 95;

// A message with "%s" and "%d" placeholders. Where the message is written in place,
// its placeholders are found when the program is compiled; a message handed on as a
// string_view or string is searched when it is printed.
class Message {
  public:
    static constexpr std::size_t mostPlaceholders = 8;

    template <std::size_t size>
    consteval Message(const char (&text)[size]) : text_(text, size - 1), found_(true)
    {
        for (std::size_t at = 0; at + 1 < text_.size() && count_ < mostPlaceholders; ++at) {
            if (text_[at] == '%' && (text_[at + 1] == 's' || text_[at + 1] == 'd')) {
                placeholderAt_[count_++] = static_cast<std::uint32_t>(at);
                ++at;
            }
        }
    }
    constexpr Message(std::string_view text) : text_(text) {}
    Message(const std::string& text) : text_(text) {}

    std::string_view text() const { return text_; }
    // Whether the placeholders below were found in advance.
    bool found() const { return found_; }
    // The places of the first placeholders, in order.
    std::size_t count() const { return count_; }
    std::size_t placeholderAt(std::size_t i) const { return placeholderAt_[i]; }

  private:
    std::string_view text_;
    bool found_ = false;
    std::size_t count_ = 0;
    std::array<std::uint32_t, mostPlaceholders> placeholderAt_{};
};

class Console {
  public:
    using KeyPause = void (*)();

    // keyPause waits for one key; without one the pause returns at once, as it
    // does when the answers come from a pipe or a file. utf8 says whether the
    // terminal's character set is UTF-8. Output is flushed only before the console
    // has to wait: for input that is not at hand yet, or for a key.
    Console(std::istream& in, std::ostream& out, KeyPause keyPause = nullptr, bool utf8 = false);

    // A message with "%s" and "%d" filled in order by the arguments; a name is
    // always printed as the text it is, never taken as a format. The message is
    // written straight into the output stream's buffer.
    template <typename... Args>
    requires(sizeof...(Args) > 0) void print(const Message& message, const Args&... args)
    {
        if (silent_) {
            return;
        }
        static_assert(sizeof...(args) <= Message::mostPlaceholders);
        const Argument arguments[] = {Argument(args)...};
        // The longest the message can be, known here argument by argument.
        const std::size_t longest = message.text().size() + (Argument::longest(args) + ...);
        write(message, arguments, sizeof...(args), longest);
    }
    // A text without arguments is printed as it stands.
    void print(std::string_view text)
    {
        if (!silent_) {
            put(text);
        }
    }

    // From now on prints nothing at all and formats nothing: for bouts played only
    // for their outcome. Reads go on as before.
    void silence() { silent_ = true; }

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

    // Writes out what is printed so far: before the program waits for anything other
    // than the console's own input.
    void flush() { out_.flush(); }

    // A line given as if typed at the keyboard: shown with its line end, as a terminal
    // shows what is typed, and put into the input ahead of everything that has not
    // been typed this way, so the reads take it as they would take a person's line.
    void type(std::string_view line);

    // The one-half sign in the terminal's character set.
    std::string_view oneHalf() const { return utf8_ ? "\xC2\xBD" : "\xBD"; }

  private:
    // A name or a number to fill in.
    struct Argument {
        Argument(std::string_view text) : text(text) {}
        Argument(int number) : number(number), isNumber(true) {}
        static std::size_t longest(int) { return 11; } // "-2147483648"
        static std::size_t longest(std::string_view text) { return text.size(); }
        std::string_view text;
        int number = 0;
        bool isNumber = false;
    };

    void put(std::string_view text)
    {
        if (direct_ != nullptr) {
            direct_->append(text.data(), text.size());
        } else {
            output_->sputn(text.data(), static_cast<std::streamsize>(text.size()));
        }
    }
    void write(const Message& message, const Argument* arguments, std::size_t count,
               std::size_t longest);
    void writeElsewhere(const Message& message, const Argument* arguments, std::size_t count,
                        std::size_t longest);
    static char* fillIn(char* to, const Message& message, const Argument* arguments,
                        std::size_t count);

    // The next character, waiting for it if need be, left in the input.
    int peek()
    {
        if (typedAt_ < typed_.size()) {
            return static_cast<unsigned char>(typed_[typedAt_]);
        }
        // Fast while the input is at hand; the end of the input is sticky, as in a stream.
        if (directInput_ != nullptr) {
            const int c = directInput_->peekBuffered();
            if (c != InputBuffer::notBuffered) {
                return c;
            }
        } else if (input_->in_avail() > 0 && in_.good()) {
            return input_->sgetc();
        }
        return peekAfterWait();
    }
    int peekAfterWait();
    // Takes the character peek() has just shown.
    void advance()
    {
        if (typedAt_ < typed_.size()) {
            ++typedAt_;
        } else if (directInput_ != nullptr) {
            directInput_->skip();
        } else {
            input_->sbumpc();
        }
    }
    // The next character, taken from the input.
    int get()
    {
        const int c = peek();
        if (c != endOfInput) {
            advance();
        }
        return c;
    }
    int skipWhiteSpace();
    void discardRestOfLine();

    static constexpr int endOfInput = std::char_traits<char>::eof();

    std::istream& in_;
    std::ostream& out_;
    std::streambuf* input_;
    std::streambuf* output_;
    // The program's own buffers, when the streams use them.
    InputBuffer* directInput_;
    OutputBuffer* direct_;
    KeyPause keyPause_;
    bool utf8_;
    bool silent_ = false;
    // Lines given with type(), read from typedAt_ on before the input itself.
    std::string typed_;
    std::size_t typedAt_ = 0;
};
