// Terminal handling for the key pause. The terminal leaves canonical, echoing mode
// only while the pause waits; signals that end or stop the program during that
// time put the saved settings back first.
#include "core/terminal.h"

#include "core/stream_buffers.h"

#include <cerrno>
#include <csignal>
#include <initializer_list>

#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

termios savedSettings;
termios pauseSettings;
volatile std::sig_atomic_t pausing = 0;
OutputBuffer* pendingOutput = nullptr;

void leaveTerminalAsFound()
{
    if (pausing != 0) {
        tcsetattr(STDIN_FILENO, TCSANOW, &savedSettings);
    }
}

void onEndingSignal(int signalNumber)
{
    leaveTerminalAsFound();
    if (pendingOutput != nullptr) {
        pendingOutput->flushFromSignalHandler();
    }
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

void onStop(int)
{
    const int savedErrno = errno;
    leaveTerminalAsFound();
    std::signal(SIGTSTP, SIG_DFL);
    // The signal is blocked while its handler runs; unblock it so the stop
    // happens here and not again after the handler has been put back.
    sigset_t stopOnly;
    sigemptyset(&stopOnly);
    sigaddset(&stopOnly, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stopOnly, nullptr);
    std::raise(SIGTSTP);
    // Running again: wait for the key as before.
    std::signal(SIGTSTP, onStop);
    if (pausing != 0) {
        tcsetattr(STDIN_FILENO, TCSANOW, &pauseSettings);
    }
    errno = savedErrno;
}

bool readByte(unsigned char& byte)
{
    for (;;) {
        const ssize_t count = read(STDIN_FILENO, &byte, 1);
        if (count == 1) {
            return true;
        }
        if (count == 0 || errno != EINTR) {
            return false;
        }
    }
}

// Arrow and function keys send an escape sequence and some characters take several
// bytes; they are one key press, so the bytes that follow at once are swallowed.
void swallowRestOfKey()
{
    pollfd input{STDIN_FILENO, POLLIN, 0};
    unsigned char byte = 0;
    while (poll(&input, 1, 30) == 1 && (input.revents & POLLIN) != 0 && readByte(byte)) {
    }
}

} // namespace

void terminalKeyPause()
{
    terminalKeyPauseWith(nullptr);
}

void terminalKeyPauseWith(InputWaiter* waiter)
{
    if (tcgetattr(STDIN_FILENO, &savedSettings) != 0) {
        return;
    }
    pauseSettings = savedSettings;
    // Signals stay on, so Ctrl-C still interrupts the program.
    pauseSettings.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    pauseSettings.c_cc[VMIN] = 1;
    pauseSettings.c_cc[VTIME] = 0;
    // The terminal is put back however the wait ends, the waiter's exceptions included.
    struct PutBack {
        ~PutBack()
        {
            tcsetattr(STDIN_FILENO, TCSANOW, &savedSettings);
            pausing = 0;
        }
    } putBack;
    pausing = 1;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &pauseSettings) == 0) {
        if (waiter != nullptr) {
            waiter->waitUntilReadable(STDIN_FILENO);
        }
        unsigned char byte = 0;
        if (readByte(byte) && (byte == 0x1B || byte >= 0xC0)) {
            swallowRestOfKey();
        }
    }
}

void restoreTerminalOnSignals(OutputBuffer* output)
{
    pendingOutput = output;
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        std::signal(signalNumber, onEndingSignal);
    }
    std::signal(SIGTSTP, onStop);
}
