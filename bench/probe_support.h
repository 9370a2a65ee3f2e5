// What the two probes share: starting a program without a shell, the clock, and the
// median of a series of runs. Written against the C library only, so the console probe
// can be linked statically and stay small: a child's peak memory as the kernel reports
// it is never below the memory of the process that started it.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace probe {

[[noreturn]] inline void fail(const char* what, const char* detail = "")
{
    std::fprintf(stderr, "probe: %s%s\n", what, detail);
    std::exit(1);
}

inline double nowMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

inline double median(std::vector<double> values)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Starts argv[0] (searched in PATH) with the given standard input and output.
inline pid_t spawn(char* const argv[], int input, int output)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input >= 0) {
        posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    }
    if (output >= 0) {
        posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    }
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        fail("cannot start ", argv[0]);
    }
    return pid;
}

struct Ended {
    int status = 0;
    long peakKilobytes = 0;
    double cpuMilliseconds = 0; // user and system time of the program
};

inline Ended reap(pid_t pid)
{
    Ended ended;
    rusage usage{};
    while (wait4(pid, &ended.status, 0, &usage) < 0) {
        if (errno != EINTR) {
            fail("wait4 failed");
        }
    }
    ended.peakKilobytes = usage.ru_maxrss;
    const auto milliseconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
    };
    ended.cpuMilliseconds = milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
    return ended;
}

// The figures of one command over all its runs.
struct Series {
    const char* label = "";
    std::vector<double> milliseconds;
    std::vector<double> peakKilobytes;
    std::vector<double> cpuMilliseconds;

    void add(double wall, const Ended& ended)
    {
        milliseconds.push_back(wall);
        peakKilobytes.push_back(static_cast<double>(ended.peakKilobytes));
        cpuMilliseconds.push_back(ended.cpuMilliseconds);
    }

    void clear()
    {
        milliseconds.clear();
        peakKilobytes.clear();
        cpuMilliseconds.clear();
    }

    void print() const
    {
        const auto [least, most] = std::minmax_element(milliseconds.begin(), milliseconds.end());
        std::printf("%s median_ms=%.3f min_ms=%.3f max_ms=%.3f cpu_ms=%.3f peak_kb=%.0f runs=%zu\n",
                    label, median(milliseconds), *least, *most, median(cpuMilliseconds),
                    median(peakKilobytes), milliseconds.size());
    }
};

} // namespace probe
