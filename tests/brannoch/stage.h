// Real programs started by a test at the same time, each with pipes on its three
// standard streams: input written all at once or piece by piece, output and errors read
// as they come. Every wait reads from all of them, so none blocks on a full pipe while
// the test waits for another. Caps: at most so many bytes of output each and so long
// for any wait; a program still running when the stage ends is killed.
#pragma once

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

struct Started {
    pid_t pid = -1;
    int input = -1;
    int output = -1;
    int errors = -1;
    std::string out;
    std::string err;
    bool running = false;
    int status = -1;        // the exit status, or 128 plus the signal that ended it
    long maxResidentKb = 0; // the most memory it held
    bool tooMuchOutput = false;

    void write(std::string_view text)
    {
        while (!text.empty() && input >= 0) {
            const ssize_t done = ::write(input, text.data(), text.size());
            if (done < 0 && errno == EINTR) {
                continue;
            }
            if (done <= 0) {
                return;
            }
            text.remove_prefix(static_cast<std::size_t>(done));
        }
    }
    void closeInput()
    {
        if (input >= 0) {
            close(input);
            input = -1;
        }
    }
    void signal(int number) const
    {
        if (running) {
            kill(pid, number);
        }
    }
};

class Stage {
  public:
    using Clock = std::chrono::steady_clock;

    // A program that ends before it has read all its input must not end the test.
    explicit Stage(std::size_t outputCap = 8u << 20) : outputCap_(outputCap)
    {
        std::signal(SIGPIPE, SIG_IGN);
    }
    ~Stage()
    {
        for (auto& program : programs_) {
            program->signal(SIGKILL);
            reap(*program, true);
            program->closeInput();
        }
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // Starts a program in folder (none: this one) with input written to its standard
    // input; keepInputOpen leaves the pipe open for more.
    Started& start(const std::vector<std::string>& arguments, const std::string& folder,
                   std::string_view input, bool keepInputOpen = false)
    {
        auto program = std::make_unique<Started>();
        int in[2];
        int out[2];
        int err[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
            return keep(std::move(program));
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        if (!folder.empty()) {
            posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        }
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        const int failed =
            posix_spawn(&program->pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        close(err[1]);
        if (failed != 0) {
            close(in[1]);
            close(out[0]);
            close(err[0]);
            return keep(std::move(program));
        }
        program->running = true;
        program->input = in[1];
        program->output = out[0];
        program->errors = err[0];
        // The input may be larger than a pipe holds: it is written while the stage reads.
        fcntl(program->input, F_SETFL, fcntl(program->input, F_GETFL) | O_NONBLOCK);
        Started& started = keep(std::move(program));
        pendingInput_.push_back(Pending{&started, std::string(input), keepInputOpen});
        pump(std::chrono::milliseconds(0));
        return started;
    }

    // Reads from every program until ready() holds; false when the wait took longer
    // than allowed (the programs go on).
    bool waitUntil(const std::function<bool()>& ready, std::chrono::milliseconds allowed)
    {
        const Clock::time_point until = Clock::now() + allowed;
        while (!ready()) {
            if (Clock::now() >= until) {
                return false;
            }
            pump(std::chrono::milliseconds(20));
        }
        return true;
    }

    // Waits for the program to end; false (and the program killed) when it did not
    // within the time allowed.
    bool waitForEnd(Started& program, std::chrono::milliseconds allowed)
    {
        if (waitUntil([&] { return !program.running; }, allowed)) {
            return true;
        }
        program.signal(SIGKILL);
        waitUntil([&] { return !program.running; }, std::chrono::seconds(5));
        return false;
    }

  private:
    struct Pending {
        Started* program;
        std::string input;
        bool keepOpen;
    };

    Started& keep(std::unique_ptr<Started> program)
    {
        programs_.push_back(std::move(program));
        return *programs_.back();
    }

    void pump(std::chrono::milliseconds wait)
    {
        for (Pending& pending : pendingInput_) {
            Started& program = *pending.program;
            while (!pending.input.empty() && program.input >= 0) {
                const ssize_t done =
                    ::write(program.input, pending.input.data(), pending.input.size());
                if (done <= 0) {
                    if (done < 0 && errno == EAGAIN) {
                        break;
                    }
                    pending.input.clear();
                    break;
                }
                pending.input.erase(0, static_cast<std::size_t>(done));
            }
            if (pending.input.empty() && !pending.keepOpen) {
                program.closeInput();
            }
        }
        std::erase_if(pendingInput_, [](const Pending& pending) {
            return pending.input.empty() || pending.program->input < 0;
        });

        std::vector<pollfd> watched;
        std::vector<std::pair<Started*, bool>> owners; // the program, and whether errors
        for (auto& program : programs_) {
            for (const bool errors : {false, true}) {
                const int fd = errors ? program->errors : program->output;
                if (fd >= 0) {
                    watched.push_back(pollfd{fd, POLLIN, 0});
                    owners.emplace_back(program.get(), errors);
                }
            }
        }
        if (!watched.empty()) {
            poll(watched.data(), watched.size(), static_cast<int>(wait.count()));
        } else if (wait.count() > 0) {
            usleep(static_cast<useconds_t>(wait.count() * 1000));
        }
        for (std::size_t i = 0; i < watched.size(); ++i) {
            if ((watched[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
                continue;
            }
            Started& program = *owners[i].first;
            const bool errors = owners[i].second;
            char buffer[65536];
            const ssize_t got = read(watched[i].fd, buffer, sizeof buffer);
            std::string& text = errors ? program.err : program.out;
            if (got > 0) {
                text.append(buffer, static_cast<std::size_t>(got));
                if (text.size() > outputCap_) {
                    program.tooMuchOutput = true;
                    program.signal(SIGKILL);
                }
            } else if (got == 0 || errno != EINTR) {
                close(watched[i].fd);
                (errors ? program.errors : program.output) = -1;
            }
        }
        for (auto& program : programs_) {
            reap(*program, false);
        }
    }

    void reap(Started& program, bool block)
    {
        if (!program.running) {
            return;
        }
        int status = 0;
        rusage usage{};
        // A program that has ended is reaped once its pipes have been read empty.
        if (!block && (program.output >= 0 || program.errors >= 0)) {
            return;
        }
        if (wait4(program.pid, &status, block ? 0 : WNOHANG, &usage) == program.pid) {
            program.running = false;
            program.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            program.maxResidentKb = usage.ru_maxrss;
        }
    }

    std::size_t outputCap_;
    std::vector<std::unique_ptr<Started>> programs_;
    std::vector<Pending> pendingInput_;
};
