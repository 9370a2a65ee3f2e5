// Standard input and output as stream buffers of their own, read and written straight
// through the file descriptors in large blocks. A scripted duel then writes its output
// in a few large writes instead of one write per prompt; the console decides when the
// output must be flushed (before it waits for input), so nothing is tied here.
#pragma once

#include <array>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <streambuf>

// Waits until a file descriptor can be read without blocking, doing whatever else must
// go on meanwhile (a network duel keeps its connection alive while a player thinks).
class InputWaiter {
  public:
    virtual void waitUntilReadable(int fd) = 0;

  protected:
    ~InputWaiter() = default;
};

// Reads a file descriptor in blocks. in_avail() tells whether a read would wait:
// it is above 0 while buffered input or input at the descriptor is at hand.
class InputBuffer : public std::streambuf {
  public:
    explicit InputBuffer(int fd);

    // From now on a read that would wait waits through waiter (none: in read itself).
    void setWaiter(InputWaiter* waiter) { waiter_ = waiter; }

    static constexpr int notBuffered = -2;

    // The next character when it is buffered already, without a virtual call, or
    // notBuffered; the console reads every answer through here.
    int peekBuffered() const
    {
        return gptr() < egptr() ? traits_type::to_int_type(*gptr()) : notBuffered;
    }
    // Takes the character just peeked at.
    void skip() { gbump(1); }

  protected:
    int_type underflow() override;
    std::streamsize showmanyc() override;

  private:
    int fd_;
    InputWaiter* waiter_ = nullptr;
    std::array<char, 65536> buffer_;
};

// Collects output and writes it to a file descriptor when full, on sync() and when
// destroyed.
class OutputBuffer : public std::streambuf {
  public:
    explicit OutputBuffer(int fd);
    ~OutputBuffer() override;
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    // Appends text without a virtual call while it fits; the console writes every
    // piece of every message through here.
    void append(const char* text, std::size_t count)
    {
        if (count <= static_cast<std::size_t>(epptr() - pptr())) {
            std::memcpy(pptr(), text, count);
            pbump(static_cast<int>(count));
        } else {
            xsputn(text, static_cast<std::streamsize>(count));
        }
    }

    // Room for count more bytes at the end of what is collected, writing that out
    // first when the room is too small; nullptr when count exceeds the whole buffer.
    // commit() then takes what was written there, up to end.
    char* reserve(std::size_t count)
    {
        if (count > static_cast<std::size_t>(epptr() - pptr())) {
            sync();
            if (count > buffer_.size()) {
                return nullptr;
            }
        }
        return pptr();
    }
    void commit(char* end) { pbump(static_cast<int>(end - pptr())); }

    // Writes out what is collected with nothing but write(2), for a handler of a
    // signal that ends the program. Does nothing while the buffer is being written.
    void flushFromSignalHandler();

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

  private:
    bool writeOut(const char* text, std::streamsize count);

    int fd_;
    volatile std::sig_atomic_t writing_ = 0;
    std::array<char, 65536> buffer_;
};
