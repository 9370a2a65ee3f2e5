// Stream buffers over the file descriptors of standard input and output.
#include "core/stream_buffers.h"

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <unistd.h>

InputBuffer::InputBuffer(int fd) : fd_(fd)
{
    // An empty get area makes the first read go through underflow().
    setg(buffer_.data(), buffer_.data(), buffer_.data());
}

InputBuffer::int_type InputBuffer::underflow()
{
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    // The waiter is called only when nothing is buffered, just before the read that would block.
    if (waiter_ != nullptr) {
        waiter_->waitUntilReadable(fd_);
    }
    for (;;) {
        const ssize_t got = read(fd_, buffer_.data(), buffer_.size());
        if (got > 0) {
            setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
            return traits_type::to_int_type(*gptr());
        }
        // A read cut short by a signal is tried again; end of file (0) and any other error both
        // end as eof.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        return traits_type::eof();
    }
}

std::streamsize InputBuffer::showmanyc()
{
    // Readable, or at its end, or failed: in each case a read returns at once.
    pollfd input{fd_, POLLIN, 0};
    // A zero timeout makes poll only check. An interrupted poll is retried, and any other failure
    // reports nothing at hand.
    while (poll(&input, 1, 0) < 0) {
        if (errno != EINTR) {
            return 0;
        }
    }
    return (input.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0 ? 1 : 0;
}

OutputBuffer::OutputBuffer(int fd) : fd_(fd)
{
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

OutputBuffer::~OutputBuffer()
{
    sync();
}

bool OutputBuffer::writeOut(const char* text, std::streamsize count)
{
    while (count > 0) {
        const ssize_t done = write(fd_, text, static_cast<std::size_t>(count));
        if (done < 0 && errno == EINTR) {
            continue;
        }
        // A write of zero bytes or a failure other than EINTR stops the loop, and the bytes left
        // over make the result false.
        if (done <= 0) {
            break;
        }
        text += done;
        count -= done;
    }
    return count == 0;
}

int OutputBuffer::sync()
{
    const std::streamsize count = pptr() - pbase();
    if (count == 0) {
        return 0;
    }
    // While writing_ is set, flushFromSignalHandler() writes nothing, so bytes already on their
    // way are not sent twice.
    writing_ = 1;
    const bool written = writeOut(pbase(), count);
    // What could not be written is dropped, as a stream does after a failed write.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    writing_ = 0;
    return written ? 0 : -1;
}

OutputBuffer::int_type OutputBuffer::overflow(int_type c)
{
    // Once sync() succeeds the whole buffer is free, so the one character always fits.
    if (sync() != 0) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize OutputBuffer::xsputn(const char* text, std::streamsize count)
{
    if (count <= epptr() - pptr()) {
        std::memcpy(pptr(), text, static_cast<std::size_t>(count));
        pbump(static_cast<int>(count));
        return count;
    }
    if (sync() != 0) {
        return 0;
    }
    // After a successful sync() the put area is empty. Text of at least the whole 65536 bytes goes
    // straight to the descriptor, while shorter text is copied in.
    if (count >= epptr() - pptr()) {
        writing_ = 1;
        const bool written = writeOut(text, count);
        writing_ = 0;
        return written ? count : 0;
    }
    std::memcpy(pptr(), text, static_cast<std::size_t>(count));
    pbump(static_cast<int>(count));
    return count;
}

void OutputBuffer::flushFromSignalHandler()
{
    if (writing_ != 0) {
        return;
    }
    const char* text = pbase();
    std::streamsize count = pptr() - pbase();
    while (count > 0) {
        const ssize_t done = write(fd_, text, static_cast<std::size_t>(count));
        // There is no EINTR retry here; any failed or empty write simply gives up.
        if (done <= 0) {
            return;
        }
        text += done;
        count -= done;
    }
}
