// Loaded before the C library, this stops the clock at the second FROZEN_TIME names,
// so a test can run the program exactly as the clock at that second would seed it.
#include <cstdlib>
#include <ctime>

extern "C" std::time_t time(std::time_t* result)
{
    const char* frozen = std::getenv("FROZEN_TIME");
    const std::time_t now = frozen != nullptr ? std::strtoll(frozen, nullptr, 10) : 0;
    if (result != nullptr) {
        *result = now;
    }
    return now;
}
