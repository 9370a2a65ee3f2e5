// A console for benchmarks whose output goes through the program's own output buffer to
// /dev/null: every message is formatted and buffered as in a real run, and the
// terminal's share of the work is left out.
#pragma once

#include <istream>
#include <ostream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include "core/console.h"
#include "core/duel_state.h"
#include "core/stream_buffers.h"

class NullDevice {
  public:
    NullDevice() : fd_(open("/dev/null", O_WRONLY | O_CLOEXEC)) {}
    ~NullDevice() { close(fd_); }
    NullDevice(const NullDevice&) = delete;
    NullDevice& operator=(const NullDevice&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

struct DiscardingDuel {
    explicit DiscardingDuel(std::uint32_t seed = 1)
        : buffer(device.fd()), out(&buffer),
          console(in, out), duel{console, Random{seed}, DuelState{}}
    {
    }

    NullDevice device; // declared first, so it closes after the buffer's last write
    OutputBuffer buffer;
    std::ostream out;
    std::istringstream in;
    Console console;
    Duel duel;
};
