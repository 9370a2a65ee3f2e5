// The real program run by a test, with caps: it may write at most so many bytes to
// each of standard output and standard error and run at most so long. A child that
// passes a cap is killed at once and the run says which cap it hit, so a runaway
// program fails its test quickly and clearly instead of filling the disk or hanging.
#pragma once

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

struct CappedRun {
    // The exit status, or 128 plus the signal that ended the program.
    int status = -1;
    std::string out;
    std::string err;
    // Which cap was hit, if any; the program was then killed.
    bool tooMuchOutput = false;
    bool tooLong = false;
    std::string failure; // the run could not be started or watched

    bool capped() const { return tooMuchOutput || tooLong; }
    // For a test's failure message.
    std::string describe() const
    {
        return "status " + std::to_string(status) + (tooMuchOutput ? ", output cap hit" : "") +
               (tooLong ? ", time cap hit" : "") + (failure.empty() ? "" : ", " + failure) +
               "\nstderr: " + err.substr(0, 2000) + "\nstdout: " + out.substr(0, 2000);
    }
};

struct RunCaps {
    std::size_t outputBytes = 4 << 20;
    std::chrono::milliseconds time = std::chrono::seconds(60);
    // Standard input comes from this file; none is /dev/null.
    std::string inputFile;
    // Standard error goes to this descriptor (a terminal, say) instead of being read.
    int errorFd = -1;
    // Called about every 50 ms with the child's process id and its time so far;
    // a test can send it a signal.
    std::function<void(pid_t, std::chrono::milliseconds)> whileRunning;
};

inline CappedRun runCapped(const std::vector<std::string>& arguments, const RunCaps& caps = {})
{
    CappedRun run;
    int out[2];
    int err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
        run.failure = std::string("pipe: ") + std::strerror(errno);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string input = caps.inputFile.empty() ? "/dev/null" : caps.inputFile;
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, caps.errorFd >= 0 ? caps.errorFd : err[1],
                                     STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    if (error != 0) {
        close(out[0]);
        close(err[0]);
        run.failure = "cannot start " + arguments[0] + ": " + std::strerror(error);
        return run;
    }

    const auto start = std::chrono::steady_clock::now();
    pollfd streams[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* texts[2] = {&run.out, &run.err};
    int open = 2;
    if (caps.errorFd >= 0) {
        close(err[0]);
        streams[1].fd = -1;
        open = 1;
    }
    while (open > 0) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        if (elapsed > caps.time) {
            run.tooLong = true;
            break;
        }
        if (caps.whileRunning) {
            caps.whileRunning(pid, elapsed);
        }
        const int ready = poll(streams, 2, 50);
        if (ready < 0 && errno != EINTR) {
            run.failure = std::string("poll: ") + std::strerror(errno);
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (streams[i].fd < 0 || (streams[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
                continue;
            }
            char buffer[65536];
            const ssize_t got = read(streams[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(got));
                if (texts[i]->size() > caps.outputBytes) {
                    run.tooMuchOutput = true;
                }
            } else if (got == 0 || errno != EINTR) {
                close(streams[i].fd);
                streams[i].fd = -1;
                --open;
            }
        }
        if (run.tooMuchOutput) {
            break;
        }
    }
    if (run.capped() || !run.failure.empty()) {
        kill(pid, SIGKILL);
    }
    for (const pollfd& stream : streams) {
        if (stream.fd >= 0) {
            close(stream.fd);
        }
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}
