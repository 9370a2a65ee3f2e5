// Character files: nine whole numbers of a fighter in a text file named after it.
#pragma once

#include <string>
#include <string_view>

#include "core/duel_state.h"

// The nine numbers of a character file, in the order they stand in it.
inline constexpr int Fighter::*characterFileFields[] = {
    &Fighter::combatPool, &Fighter::strength, &Fighter::toughness,
    &Fighter::endurance,  &Fighter::health,   &Fighter::willpower,
    &Fighter::reflex,     &Fighter::kills,    &Fighter::deaths,
};

enum class LoadResult { loaded, missing, damaged };

// Whether a character's name can name a file in the current directory: no
// folder separators and no control characters.
bool canNameFile(const std::string& name);

// Reads the nine numbers from the fighter's fileName. A file that cannot be
// opened (or a name that cannot name one) is missing; one whose numbers cannot
// all be read is damaged, and then the nine fields are all 0.
LoadResult loadCharacter(Fighter& fighter);

// What became of a save: when it failed, why, in the system's words ("Permission
// denied").
struct SaveResult {
    bool saved = false;
    std::string reason;
};

// A file name as a line on standard error shows it: control bytes (C0, DEL and the C1
// controls, raw or encoded as UTF-8), bytes of broken UTF-8 and the backslash itself
// become "\xHH" and "\\", so a name can neither move the cursor nor change the colours
// of the terminal it is shown on. Well-formed UTF-8 text stays as it is.
std::string escapeControlBytes(std::string_view text);

// Writes the nine numbers to the fighter's fileName so that the file is replaced
// only once they are all safely written; on any failure the old file stays as it
// was and no temporary file is left.
SaveResult saveCharacter(const Fighter& fighter);

// Where the fighters' character files are kept. At one keyboard both are here, in the
// current folder; across a network each program keeps its own player's file and hears
// from the other program what became of the other's.
class CharacterFiles {
  public:
    virtual ~CharacterFiles() = default;
    // Fighter number's file loaded into fighter, as loadCharacter() loads it.
    virtual LoadResult load(int number, Fighter& fighter);
    // Fighter number's file saved, as saveCharacter() saves it. A save that failed
    // elsewhere has no reason here.
    virtual SaveResult save(int number, const Fighter& fighter);
};
