// The key pause on a real terminal: the program runs on a pseudo-terminal as a
// player's shell would start it, and the test types at it. One key goes on without
// Enter and without echo, an arrow key is one key and leaves nothing behind for the
// next prompt, and whatever ends the program (Ctrl-C, SIGTERM, SIGHUP, the end of
// input), during a pause or at a prompt, leaves every terminal setting as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Long enough for a sanitized build on a busy machine; only a program that waits for
// something it should not wait for comes near it.
constexpr auto patience = std::chrono::seconds(30);
// Every run here prints a few KB; a program that prints for ever is stopped at this.
constexpr std::size_t mostOutput = 1 << 20;

const std::string setupAnswers = "Ann Bob\nn\n5\n5\n5\n5\n5\n5\n5\n5\n5\n5\n5\n5\n5\n5\n";
const std::string pauseLine = "press any key to continue";
const std::string annsStance = "is Ann in a Defensive(1), Neutral(2) or Offensive(3) stance? : ";
const std::string bobsStance = "is Bob in a Defensive(1), Neutral(2) or Offensive(3) stance? : ";

// Every field of the settings, so a difference shows which one it is.
std::string describe(const termios& t)
{
    std::ostringstream text;
    text << std::hex << "iflag " << t.c_iflag << " oflag " << t.c_oflag << " cflag " << t.c_cflag
         << " lflag " << t.c_lflag << " line " << static_cast<int>(t.c_line) << " cc";
    for (const cc_t c : t.c_cc) {
        text << ' ' << static_cast<int>(c);
    }
    text << std::dec << " speeds " << cfgetispeed(&t) << '/' << cfgetospeed(&t);
    return text.str();
}

class ProgramOnATerminal : public ::testing::Test {
  protected:
    void SetUp() override
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 ||
            ptsname(master_) == nullptr) {
            GTEST_SKIP() << "no pseudo-terminal can be opened here: " << std::strerror(errno);
        }
        slaveName_ = ptsname(master_);
        // The test keeps the terminal open all along, as the player's shell does, so
        // the settings the program leaves behind stay to be read.
        slave_ = open(slaveName_.c_str(), O_RDWR | O_NOCTTY);
        if (slave_ < 0) {
            GTEST_SKIP() << "the pseudo-terminal " << slaveName_
                         << " cannot be opened: " << std::strerror(errno);
        }
        termios settings{};
        ASSERT_EQ(tcgetattr(slave_, &settings), 0);
        // Values a line-mode terminal does not use: a restore that only flips the
        // mode bits back would leave the pause's values in their place.
        settings.c_cc[VMIN] = 3;
        settings.c_cc[VTIME] = 7;
        ASSERT_EQ(tcsetattr(slave_, TCSANOW, &settings), 0);
        ASSERT_EQ(tcgetattr(slave_, &original_), 0);

        std::string folder =
            (std::filesystem::temp_directory_path() / "brannoch-pty-XXXXXX").string();
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        folder_ = folder;
    }

    void TearDown() override
    {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        if (slave_ >= 0) {
            close(slave_);
        }
        if (master_ >= 0) {
            close(master_);
        }
        if (!folder_.empty()) {
            std::filesystem::remove_all(folder_);
        }
    }

    // Starts the program as the leader of a session whose terminal is the
    // pseudo-terminal, in the foreground, as a shell would.
    void start()
    {
        child_ = fork();
        ASSERT_GE(child_, 0);
        if (child_ == 0) {
            setsid();
            const int terminal = open(slaveName_.c_str(), O_RDWR);
            if (terminal < 0 || ioctl(terminal, TIOCSCTTY, 0) != 0 || dup2(terminal, 0) < 0 ||
                dup2(terminal, 1) < 0 || dup2(terminal, 2) < 0 || chdir(folder_.c_str()) != 0) {
                _exit(126);
            }
            close(master_);
            close(slave_);
            setenv("LC_ALL", "C", 1);
            execl(BRANNOCH_PROGRAM, BRANNOCH_PROGRAM, "--seed", "1", static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    void type(const std::string& keys)
    {
        ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // Takes what the program has printed so far, waiting up to `wait` for more. A program
    // that prints too much is killed, and the test fails at once.
    void takeOutput(int waitMilliseconds)
    {
        pollfd output{master_, POLLIN, 0};
        while (!tooMuch_ && poll(&output, 1, waitMilliseconds) == 1 &&
               (output.revents & POLLIN) != 0) {
            char buffer[4096];
            const ssize_t count = read(master_, buffer, sizeof buffer);
            if (count <= 0) {
                return;
            }
            output_.append(buffer, static_cast<std::size_t>(count));
            waitMilliseconds = 0;
            if (output_.size() >= mostOutput) {
                tooMuch_ = true;
                kill(child_, SIGKILL);
                ADD_FAILURE() << "the program printed " << mostOutput
                              << " bytes or more and was stopped; it printed last:\n"
                              << lastOutput();
            }
        }
    }

    std::string lastOutput() const
    {
        return output_.substr(output_.size() - std::min<std::size_t>(output_.size(), 600));
    }

    // Waits until `text` has been printed after position `from` of the output; returns
    // where it ends, or npos when it never came.
    std::size_t waitFor(const std::string& text, std::size_t from)
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        for (;;) {
            const std::size_t at = output_.find(text, from);
            if (at != std::string::npos) {
                return at + text.size();
            }
            if (tooMuch_ || std::chrono::steady_clock::now() > deadline) {
                return std::string::npos;
            }
            takeOutput(50);
        }
    }

    termios settings()
    {
        termios now{};
        EXPECT_EQ(tcgetattr(slave_, &now), 0);
        return now;
    }

    // Waits until the terminal is in the pause's single-key mode.
    bool waitForKeyMode()
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (!tooMuch_ && std::chrono::steady_clock::now() < deadline) {
            if ((settings().c_lflag & ICANON) == 0) {
                return true;
            }
            takeOutput(10);
        }
        return false;
    }

    // Runs the program through the setup into the pause that opens the first bout.
    void startAndReachThePause()
    {
        start();
        type(setupAnswers);
        ASSERT_NE(waitFor(pauseLine, 0), std::string::npos)
            << "the program never reached the pause; it printed last:\n"
            << lastOutput();
        ASSERT_TRUE(waitForKeyMode()) << "the pause never left line mode";
        pauseAt_ = output_.size();
    }

    // Waits for the program to end; false when it does not end in time.
    bool waitForEnd(int& status)
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < deadline) {
            if (waitpid(child_, &status, WNOHANG) == child_) {
                child_ = -1;
                return true;
            }
            takeOutput(10);
        }
        return false;
    }

    int master_ = -1;
    int slave_ = -1;
    std::string slaveName_;
    termios original_{};
    std::filesystem::path folder_;
    pid_t child_ = -1;
    std::string output_;
    bool tooMuch_ = false;
    std::size_t pauseAt_ = 0;
};

TEST_F(ProgramOnATerminal, OneKeyWithoutEnterGoesOnUnechoedAndLeavesTheTerminalAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(startAndReachThePause());
    EXPECT_EQ(settings().c_lflag & ECHO, 0u) << "the pause echoes the key";

    // A key the program never prints, so an echo would show.
    type("~");
    const std::size_t prompt = waitFor(annsStance, pauseAt_);
    ASSERT_NE(prompt, std::string::npos) << "one key without Enter did not end the pause";
    EXPECT_EQ(output_.find('~', pauseAt_), std::string::npos) << "the key was echoed";
    EXPECT_EQ(describe(settings()), describe(original_));
}

TEST_F(ProgramOnATerminal, ArrowKeyIsOneKeyAndLeavesNothingForTheNextPrompt)
{
    ASSERT_NO_FATAL_FAILURE(startAndReachThePause());
    type("\x1B[A");
    const std::size_t prompt = waitFor(annsStance, pauseAt_);
    ASSERT_NE(prompt, std::string::npos) << "the arrow key did not end the pause";
    EXPECT_EQ(describe(settings()), describe(original_));

    // Had "[A" been left in the input, it would spoil this answer and Ann's
    // question would come again instead of Bob's.
    type("2\n");
    const std::size_t next = waitFor(" stance? : ", prompt);
    ASSERT_NE(next, std::string::npos)
        << "no question after the stance; the program printed last:\n"
        << lastOutput();
    EXPECT_EQ(output_.substr(next - bobsStance.size(), bobsStance.size()), bobsStance)
        << "the arrow key's bytes spoiled the next answer";
}

TEST_F(ProgramOnATerminal, EndOfInputAtAPromptEndsWithStatusZero)
{
    ASSERT_NO_FATAL_FAILURE(startAndReachThePause());
    type("x");
    ASSERT_NE(waitFor(annsStance, pauseAt_), std::string::npos);
    type("\x04"); // Ctrl-D on an empty line
    int status = 0;
    ASSERT_TRUE(waitForEnd(status)) << "the program did not end at the end of input";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(describe(settings()), describe(original_));
}

struct Ending {
    const char* name;
    int signal;
    bool typed;    // Ctrl-C typed on the terminal rather than sent with kill
    bool atPrompt; // at a number prompt rather than during a pause
};

void PrintTo(const Ending& ending, std::ostream* out)
{
    *out << ending.name;
}

class EndedBySignal : public ProgramOnATerminal, public ::testing::WithParamInterface<Ending> {};

TEST_P(EndedBySignal, EndsTheProgramAndLeavesTheTerminalAsItWas)
{
    const Ending& e = GetParam();
    ASSERT_NO_FATAL_FAILURE(startAndReachThePause());
    if (e.atPrompt) {
        type("x");
        ASSERT_NE(waitFor(annsStance, pauseAt_), std::string::npos);
        ASSERT_NE(settings().c_lflag & ICANON, 0u);
    }
    if (e.typed) {
        type("\x03");
    } else {
        ASSERT_EQ(kill(child_, e.signal), 0);
    }
    int status = 0;
    ASSERT_TRUE(waitForEnd(status)) << "the program went on after " << strsignal(e.signal);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == e.signal)
        << "the program did not end by " << strsignal(e.signal) << " (status " << status << ")";
    EXPECT_EQ(describe(settings()), describe(original_));
}

INSTANTIATE_TEST_SUITE_P(Endings, EndedBySignal,
                         ::testing::Values(Ending{"CtrlCDuringThePause", SIGINT, true, false},
                                           Ending{"SigintDuringThePause", SIGINT, false, false},
                                           Ending{"SigtermDuringThePause", SIGTERM, false, false},
                                           Ending{"SighupDuringThePause", SIGHUP, false, false},
                                           Ending{"CtrlCAtAPrompt", SIGINT, true, true},
                                           Ending{"SigtermAtAPrompt", SIGTERM, false, true},
                                           Ending{"SighupAtAPrompt", SIGHUP, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
