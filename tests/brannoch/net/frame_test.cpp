// Frames cut out of a byte stream: whole frames however the bytes arrive, and a stream
// that breaks the rules stopped before anything of the bad frame is kept.
#include <gtest/gtest.h>

#include <string>

#include "net/frame.h"
#include "net/wire.h"

namespace {

// Gives only the bytes ByteWriter writes for a length, with no type or payload after them. A
// broken stream can then announce a length without carrying a frame.
std::string lengthOf(std::uint32_t length)
{
    ByteWriter out;
    out.u32(length);
    return out.bytes();
}

TEST(FrameReader, GivesWholeFramesHoweverTheBytesArrive)
{
    // Three frames of different types and sizes, the last exactly headerBytes long, laid end to
    // end as one stream.
    const std::string stream = encodeFrame(FrameType::clear, "first") +
                               encodeFrame(FrameType::sealed, std::string(300, 'x')) +
                               encodeFrame(FrameType::header, std::string(headerBytes, 'h'));
    // Piece sizes run 1, 8, 15 and on up to the stream size, so frame edges land at many places
    // inside a piece. The last substr of each pass may be shorter than piece.
    for (std::size_t piece = 1; piece <= stream.size(); piece += 7) {
        FrameReader reader;
        std::vector<Frame> frames;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            reader.add(std::string_view(stream).substr(at, piece));
            // Drains every whole frame after each piece, since one piece may finish several frames
            // or none.
            while (std::optional<Frame> frame = reader.next()) {
                frames.push_back(*frame);
            }
        }
        ASSERT_EQ(frames.size(), 3u) << "pieces of " << piece;
        EXPECT_EQ(frames[0].type, FrameType::clear);
        EXPECT_EQ(frames[0].payload, "first");
        EXPECT_EQ(frames[1].type, FrameType::sealed);
        EXPECT_EQ(frames[1].payload, std::string(300, 'x'));
        // Only the type of the header frame is checked; its payload is not compared.
        EXPECT_EQ(frames[2].type, FrameType::header);
        // Once the whole stream has been read, no partial frame is left waiting and no fault has
        // been set.
        EXPECT_FALSE(reader.midFrame());
        EXPECT_TRUE(reader.fault().empty());
    }
}

TEST(FrameReader, KnowsWhenHalfAFrameHasCome)
{
    FrameReader reader;
    const std::string frame = encodeFrame(FrameType::clear, "abc");
    // Six bytes do not finish this frame, so next gives nothing. midFrame is true because bytes
    // are held, not because a fault was found.
    reader.add(frame.substr(0, 6));
    EXPECT_FALSE(reader.next());
    EXPECT_TRUE(reader.midFrame());
    reader.add(frame.substr(6));
    EXPECT_TRUE(reader.next());
    EXPECT_FALSE(reader.midFrame());
}

// fault is a piece of text that must appear in reader.fault(), not the whole reason.
struct BrokenStream {
    const char* name;
    std::string bytes;
    const char* fault;
};

void PrintTo(const BrokenStream& value, std::ostream* out)
{
    *out << value.name;
}

class BrokenFrames : public ::testing::TestWithParam<BrokenStream> {};

// The length is judged before the frame has come: a stream that announces more than a
// frame may hold is refused at once, and nothing after it is read.
TEST_P(BrokenFrames, StopTheStreamWithTheReason)
{
    FrameReader reader;
    reader.add(GetParam().bytes);
    EXPECT_FALSE(reader.next());
    EXPECT_NE(reader.fault().find(GetParam().fault), std::string::npos) << reader.fault();
    // A good frame added after the fault still yields nothing: once stopped, the reader stays
    // stopped.
    reader.add(encodeFrame(FrameType::clear, "after"));
    EXPECT_FALSE(reader.next());
}

// The rows are a length one past mostFrameBytes, the largest 32-bit length, a zero length, and a
// two-byte frame whose type is refused.
INSTANTIATE_TEST_SUITE_P(
    Streams, BrokenFrames,
    ::testing::Values(BrokenStream{"LengthPastTheLimit", lengthOf(mostFrameBytes + 1),
                                   "over the limit"},
                      BrokenStream{"LargestLength", lengthOf(0xFFFFFFFF), "over the limit"},
                      BrokenStream{"NoBytes", lengthOf(0), "no bytes"},
                      BrokenStream{"UnknownType", lengthOf(2) + "\x03x", "no known type"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameReader, TakesTheLongestFrameAllowed)
{
    FrameReader reader;
    // A payload of mostFrameBytes - 1 is read whole. Together with LengthPastTheLimit, this
    // brackets where the limit lies.
    reader.add(encodeFrame(FrameType::sealed, std::string(mostFrameBytes - 1, 's')));
    const std::optional<Frame> frame = reader.next();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->payload.size(), mostFrameBytes - 1);
}

} // namespace
