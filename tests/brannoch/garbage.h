// Hostile input for the whole program, made from a seed: the answers two careless or
// malicious players might type, and the character files a folder might hold after
// years of hand editing. The same seed always makes the same case.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// What lies in the folder under one character file's name before the program starts.
struct GarbageFile {
    enum class Kind { valid, damaged, empty, binary, directory };
    Kind kind = Kind::valid;
    std::string name;     // the file's name in the folder, ".brn" included
    std::string contents; // for a directory: the contents of a file inside it
};

struct GarbageCase {
    std::string answers; // everything standard input will hold
    std::vector<GarbageFile> files;
    bool utf8 = false; // run in a UTF-8 locale instead of the C locale
    std::uint32_t programSeed = 0;
};

// Makes case number `index` of the soak seeded with `seed`.
GarbageCase makeGarbageCase(std::uint64_t seed, std::uint64_t index);

// A small seeded source for the generator, identical on every platform.
class GarbageRandom {
  public:
    explicit GarbageRandom(std::uint64_t seed) : engine_(seed) {}
    // 0 .. count-1
    std::uint64_t below(std::uint64_t count) { return engine_() % count; }
    // low .. high, both included
    std::int64_t between(std::int64_t low, std::int64_t high)
    {
        return low + static_cast<std::int64_t>(below(static_cast<std::uint64_t>(high - low) + 1));
    }
    // true in `perMille` of a thousand draws
    bool chance(int perMille) { return below(1000) < static_cast<std::uint64_t>(perMille); }
    std::uint64_t raw() { return engine_(); }

  private:
    std::mt19937_64 engine_;
};
