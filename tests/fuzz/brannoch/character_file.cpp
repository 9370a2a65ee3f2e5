// Fuzz target: the character-file loader, on any bytes a file may hold. A file whose
// nine "%d" reads all succeed must load exactly those nine numbers; any other file is
// damaged and leaves all nine fields 0; no other field of the fighter changes. A file
// that loads must save back as the nine numbers, each followed by one blank, with no
// other file left beside it, and load again to the same numbers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "core/duel_state.h"
#include "duel/character_file.h"
#include "fuzz_check.h"

namespace {

namespace fs = std::filesystem;

constexpr int Fighter::*fileFields[] = {
    &Fighter::combatPool, &Fighter::strength, &Fighter::toughness,
    &Fighter::endurance,  &Fighter::health,   &Fighter::willpower,
    &Fighter::reflex,     &Fighter::kills,    &Fighter::deaths,
};

// The character file lives in a folder of its own, in memory where the machine
// offers one, since every input writes it.
bool enterScratchFolder()
{
    const fs::path base =
        access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string folder = (base / "brannoch-fuzz-XXXXXX").string();
    fuzzCheck(mkdtemp(folder.data()) != nullptr, "no scratch folder can be made");
    fs::current_path(folder);
    static const std::string made = folder;
    std::atexit([] { fs::remove_all(made); });
    return true;
}

Fighter fighterWithSentinels()
{
    Fighter fighter;
    fighter.name = "Fuzz";
    fighter.fileName = "Fuzz.brn";
    for (const auto field : fileFields) {
        fighter.*field = 77;
    }
    fighter.pain = 5;
    fighter.stance = 2;
    fighter.savedHealth = 9;
    return fighter;
}

std::string readBack(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void checkOthersUntouched(const Fighter& fighter)
{
    fuzzCheck(fighter.name == "Fuzz" && fighter.fileName == "Fuzz.brn" && fighter.pain == 5 &&
                  fighter.stance == 2 && fighter.savedHealth == 9,
              "a field that is not in the file changed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool inScratch = enterScratchFolder();
    (void)inScratch;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream("Fuzz.brn", std::ios::binary | std::ios::trunc) << text;

    // The nine numbers as nine "%d" reads take them.
    int expected[9] = {};
    bool sound = true;
    std::size_t at = 0;
    for (int i = 0; i < 9 && sound; ++i) {
        const ScannedNumber number = scanNumber(text, skipBlanks(text, at));
        sound = number.read;
        expected[i] = number.value;
        at = number.end;
    }

    Fighter fighter = fighterWithSentinels();
    const LoadResult result = loadCharacter(fighter);
    checkOthersUntouched(fighter);
    fuzzCheck(result == (sound ? LoadResult::loaded : LoadResult::damaged),
              "the file was not told loaded or damaged as its numbers say");
    for (int i = 0; i < 9; ++i) {
        fuzzCheck(fighter.*fileFields[i] == (sound ? expected[i] : 0),
                  sound ? "a number was loaded wrong" : "a damaged file left a field set");
    }
    if (!sound) {
        return 0;
    }

    fuzzCheck(saveCharacter(fighter).saved, "a loaded fighter could not be saved");
    std::string written;
    for (const int number : expected) {
        written += std::to_string(number) + " ";
    }
    fuzzCheck(readBack("Fuzz.brn") == written, "the saved file is not the nine numbers");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(".")) {
        ++files;
    }
    fuzzCheck(files == 1, "the save left a file beside the character file");
    Fighter again = fighterWithSentinels();
    fuzzCheck(loadCharacter(again) == LoadResult::loaded, "a saved file does not load");
    for (const auto field : fileFields) {
        fuzzCheck(again.*field == fighter.*field, "a saved number loads back different");
    }
    return 0;
}
