// Frames in and out of a byte stream.
#include "net/frame.h"

#include "net/wire.h"

std::string encodeFrame(FrameType type, std::string_view payload)
{
    ByteWriter out;
    // The length counts the type byte as well: a 10-byte payload gives length 11 and 15 bytes in
    // all.
    out.u32(static_cast<std::uint32_t>(payload.size() + 1));
    out.u8(static_cast<std::uint8_t>(type));
    out.raw(payload);
    return out.bytes();
}

std::optional<Frame> FrameReader::next()
{
    // Nothing can be judged until the four length bytes are in. After a fault, nothing more is
    // handed out.
    if (!fault_.empty() || pending_.size() < 4) {
        return std::nullopt;
    }
    ByteReader in(pending_);
    const std::uint32_t length = in.u32();
    if (length == 0) {
        fault_ = "a frame of no bytes";
        return std::nullopt;
    }
    // The length is judged before the rest of the frame arrives, so pending_ never grows past one
    // frame and its length.
    if (length > mostFrameBytes) {
        fault_ = "a frame of " + std::to_string(length) + " bytes, over the limit of " +
                 std::to_string(mostFrameBytes);
        return std::nullopt;
    }
    if (pending_.size() - 4 < length) {
        return std::nullopt;
    }
    const auto type = static_cast<std::uint8_t>(pending_[4]);
    if (type > static_cast<std::uint8_t>(FrameType::sealed)) {
        fault_ = "a frame of no known type (" + std::to_string(type) + ")";
        return std::nullopt;
    }
    // The payload is the length less its type byte. The frame's bytes are then dropped from the
    // front, leaving any following frame's bytes in place.
    Frame frame{static_cast<FrameType>(type), pending_.substr(5, length - 1)};
    pending_.erase(0, 4 + length);
    return frame;
}
