// Standard input and output as the program reads and writes them: every byte arrives
// in order however the messages fall across the output buffer, nothing is written
// before a flush or a full buffer, and input reports whether a read would wait.
#include <gtest/gtest.h>

#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "core/console.h"
#include "core/stream_buffers.h"

namespace {

// An unnamed temporary file, read back whole.
class TemporaryFile {
  public:
    // std::tmpfile makes a file that is removed when it is closed, and the destructor's fclose
    // closes it.
    TemporaryFile() : file_(std::tmpfile()) {}
    ~TemporaryFile() { std::fclose(file_); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fileno(file_); }

    // pread reads from an explicit offset, so reading back neither depends on nor moves the file's
    // position. The loop stops at the end of the file or on an error.
    std::string contents() const
    {
        std::string text;
        char block[4096];
        for (off_t at = 0;;) {
            const ssize_t got = pread(fd(), block, sizeof block, at);
            if (got <= 0) {
                return text;
            }
            text.append(block, static_cast<std::size_t>(got));
            at += got;
        }
    }

  private:
    std::FILE* file_;
};

struct Pipe {
    // If pipe fails, both ends stay -1 and the destructor closes nothing.
    Pipe() { EXPECT_EQ(pipe(ends), 0); }
    ~Pipe()
    {
        closeEnd(0);
        closeEnd(1);
    }
    // A closed end is marked -1, so closing it again, as the destructor does, is a no-op.
    void closeEnd(int end)
    {
        if (ends[end] >= 0) {
            close(ends[end]);
            ends[end] = -1;
        }
    }
    int ends[2] = {-1, -1};
};

struct OutputCase {
    const char* name;
    std::vector<std::size_t> pieces; // sizes of the pieces written, in order
};

class OutputBufferWrites : public ::testing::TestWithParam<OutputCase> {};

TEST_P(OutputBufferWrites, EveryByteInOrderWhereverTheBufferFills)
{
    TemporaryFile file;
    std::string expected;
    {
        // The buffer lives in its own scope, and its destruction has to write what it still holds
        // before the file is read back.
        OutputBuffer buffer(file.fd());
        std::ostream out(&buffer);
        char next = 'a';
        // Each piece is filled with the next letter, a to z and then round again, and ends in '|',
        // so a lost, doubled or misplaced piece shows in the comparison.
        for (const std::size_t size : GetParam().pieces) {
            std::string piece(size, next);
            piece.back() = '|';
            next = next == 'z' ? 'a' : static_cast<char>(next + 1);
            out << piece;
            expected += piece;
        }
    }
    EXPECT_EQ(file.contents(), expected);
}

// 65535 plus 1 fill the buffer exactly, as the case name takes it; 65530 plus 20 crosses that end;
// 200000 bytes exceed it in a single write; and 3000 pieces of 97 bytes cross it many times.
INSTANTIATE_TEST_SUITE_P(
    Pieces, OutputBufferWrites,
    ::testing::Values(OutputCase{"Tiny", {1, 2, 3}}, OutputCase{"FillsExactly", {65535, 1, 7}},
                      OutputCase{"StraddlesTheEnd", {65530, 20, 65530, 20}},
                      OutputCase{"LargerThanTheBuffer", {10, 200000, 10}},
                      OutputCase{"ManyMessages", std::vector<std::size_t>(3000, 97)}),
    [](const auto& info) { return info.param.name; });

TEST(OutputBuffer, WritesNothingUntilFlushedOrFull)
{
    TemporaryFile file;
    OutputBuffer buffer(file.fd());
    std::ostream out(&buffer);
    out << "what is player 1's name?: ";
    EXPECT_EQ(file.contents(), "");
    out.flush();
    EXPECT_EQ(file.contents(), "what is player 1's name?: ");
    // A signal-handler flush right after an ordinary flush adds nothing, so no byte is written
    // twice.
    buffer.flushFromSignalHandler();
    EXPECT_EQ(file.contents(), "what is player 1's name?: ");
}

TEST(OutputBuffer, SignalHandlerWritesWhatIsCollected)
{
    TemporaryFile file;
    OutputBuffer buffer(file.fd());
    std::ostream out(&buffer);
    out << "\n*the battle is to the death!*";
    // No ordinary flush comes first; the signal-handler flush alone writes the collected message.
    buffer.flushFromSignalHandler();
    EXPECT_EQ(file.contents(), "\n*the battle is to the death!*");
}

TEST(OutputBuffer, ReservedRoomIsWrittenInOrder)
{
    TemporaryFile file;
    {
        OutputBuffer buffer(file.fd());
        std::ostream out(&buffer);
        out << std::string(65530, 'x');
        // Too little room left: what was collected goes first.
        char* room = buffer.reserve(10);
        ASSERT_NE(room, nullptr);
        // The ten reserved bytes are filled in place, and commit marks where they end so that they
        // count as written.
        std::copy_n("0123456789", 10, room);
        buffer.commit(room + 10);
        // A request for 65537 bytes is refused with nullptr, and nothing from it reaches the file.
        EXPECT_EQ(buffer.reserve(65537), nullptr);
    }
    EXPECT_EQ(file.contents(), std::string(65530, 'x') + "0123456789");
}

TEST(InputBuffer, ReadsEveryByteAcrossBlocks)
{
    TemporaryFile file;
    std::string text;
    // Numbered lines past 150000 bytes, so the reads span several blocks and every line differs
    // from the others.
    for (int i = 0; text.size() < 150000; ++i) {
        text += std::to_string(i) + "\n";
    }
    ASSERT_EQ(pwrite(file.fd(), text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
    // Opening the file again through /proc gives a read-only descriptor with its own position,
    // starting at 0.
    const int fd = open(("/proc/self/fd/" + std::to_string(file.fd())).c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    {
        InputBuffer buffer(fd);
        std::istream in(&buffer);
        const std::string read(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(read, text);
    }
    close(fd);
}

TEST(InputBuffer, TellsWhetherAReadWouldWait)
{
    Pipe pipe;
    InputBuffer buffer(pipe.ends[0]);
    // in_avail at or below zero means a read would wait; an empty pipe whose write end is open has
    // nothing to give.
    EXPECT_LE(buffer.in_avail(), 0) << "an empty pipe makes a read wait";
    ASSERT_EQ(write(pipe.ends[1], "3\n4\n", 4), 4);
    EXPECT_GT(buffer.in_avail(), 0);
    EXPECT_EQ(buffer.sbumpc(), '3');
    // The first read fetched all four bytes, so the rest come from the buffer.
    EXPECT_GT(buffer.in_avail(), 0) << "the rest of the block is buffered";
    EXPECT_EQ(buffer.sbumpc(), '\n');
    EXPECT_EQ(buffer.sbumpc(), '4');
    EXPECT_EQ(buffer.sbumpc(), '\n');
    EXPECT_LE(buffer.in_avail(), 0);
    // With the write end closed, a read returns the end of input at once, so in_avail reports
    // something at hand although no byte remains.
    pipe.closeEnd(1);
    EXPECT_GT(buffer.in_avail(), 0) << "the end of the input is at hand too";
    EXPECT_EQ(buffer.sbumpc(), std::char_traits<char>::eof());
}

// The console reads the program's input buffer directly; the answers mean what they
// mean from any other stream, and the end of the input is final.
TEST(InputBuffer, ConsoleReadsAnswersFromIt)
{
    TemporaryFile file;
    // "Ann" and "Bob" are split by a tab. readYesNo skips the line end, 'x' and the next line end.
    // "+12 abc" gives 12 and leaves " abc", which the next read refuses with its line. After "-7",
    // readCharacter takes the line end. The last empty line is skipped, and the input ends.
    const std::string answers = "  Ann\tBob\nx\nY\n+12 abc\n-7\n\n";
    ASSERT_EQ(pwrite(file.fd(), answers.data(), answers.size(), 0),
              static_cast<ssize_t>(answers.size()));
    const int fd = open(("/proc/self/fd/" + std::to_string(file.fd())).c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    {
        InputBuffer buffer(fd);
        std::istream in(&buffer);
        std::ostringstream out;
        Console console(in, out);
        EXPECT_EQ(console.readName(), "Ann");
        EXPECT_EQ(console.readName(), "Bob");
        EXPECT_EQ(console.readYesNo(), 'Y');
        int field = 0;
        EXPECT_TRUE(console.readNumber(field));
        EXPECT_EQ(field, 12);
        EXPECT_FALSE(console.readNumber(field));
        EXPECT_TRUE(console.readNumber(field));
        EXPECT_EQ(field, -7);
        char answer = 'q';
        console.readCharacter(answer);
        EXPECT_EQ(answer, '\n');
        EXPECT_THROW(console.readNumber(field), InputEnded);
        // After the end, readCharacter still leaves its answer alone, and readYesNo throws as
        // well.
        answer = 'q';
        console.readCharacter(answer);
        EXPECT_EQ(answer, 'q');
        EXPECT_THROW(console.readYesNo(), InputEnded);
    }
    close(fd);
}

// The console writes messages straight into the program's output buffer; the bytes
// are those any other stream gets.
TEST(OutputBuffer, ConsoleMessagesAcrossTheBufferEnd)
{
    TemporaryFile file;
    std::ostringstream reference;
    {
        OutputBuffer buffer(file.fd());
        std::ostream out(&buffer);
        std::istringstream noAnswers;
        // Both consoles share the empty input; only their outputs differ.
        Console direct(noAnswers, out);
        Console other(noAnswers, reference);
        // The same 8000 messages go to the output buffer and to a string, with names of 0 to 95
        // bytes and numbers from -2000 to 1999, so the messages fall across the buffer end at many
        // different offsets.
        for (Console* console : {&direct, &other}) {
            for (int i = 0; i < 4000; ++i) {
                console->print("\nhow many dice does %s want to put to offense out of %d?: ",
                               std::string(i % 96, 'n'), i - 2000);
                console->print(" %d ", i);
            }
        }
    }
    // Read only after the scope has ended, so the buffer has written everything it held.
    EXPECT_EQ(file.contents(), reference.str());
}

} // namespace
