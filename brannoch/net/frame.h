// Frames: how messages are cut out of a byte stream. A frame is its length (4 bytes,
// little-endian, counting what follows), its type (one byte) and its payload: a message
// in the clear (only while the programs greet each other), the header that starts a
// sealed stream, or a sealed message. The length is checked against its cap before
// anything of the frame is kept.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/message.h"

enum class FrameType : std::uint8_t { clear = 0, header = 1, sealed = 2 };

// What sealing adds to a message, and the header that starts a sealed stream.
inline constexpr std::size_t sealingBytes = 17;
inline constexpr std::size_t headerBytes = 24;
// The longest frame after its length: the type and a sealed message of the largest size.
inline constexpr std::size_t mostFrameBytes = 1 + mostMessageBytes + sealingBytes;

struct Frame {
    FrameType type = FrameType::clear;
    std::string payload;
};

std::string encodeFrame(FrameType type, std::string_view payload);

// Collects the bytes of a stream and hands out whole frames.
class FrameReader {
  public:
    void add(std::string_view bytes) { pending_.append(bytes); }

    // The next whole frame, if one is there. A stream that breaks the rules (a length
    // over the cap or of nothing, a type that is none) sets fault and gives nothing
    // from then on.
    std::optional<Frame> next();

    const std::string& fault() const { return fault_; }
    // Part of a frame has come and the rest has not.
    bool midFrame() const { return !pending_.empty(); }
    // How many bytes wait here: never more than one frame's and its length's.
    std::size_t pendingBytes() const { return pending_.size(); }

  private:
    std::string pending_;
    std::string fault_;
};
