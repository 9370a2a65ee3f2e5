// The texts the exchange tests expect, built from the game's own lines so that each
// test shows only what differs: names, numbers and the order of things.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/random.h"
#include "scripted_duel.h"

inline const std::string continueLine = "\n\n          press any key to continue\n";

inline const std::string swingLines = "\n 1.Swing at lower legs"
                                      "\n 2.Swing at upper legs"
                                      "\n 3.Horizontal swing"
                                      "\n 4.Downward diagonal swing"
                                      "\n 5.Downward vertical swing"
                                      "\n 6.Upward swing"
                                      "\n 7.Swing at arms/hands";

inline const std::string thrustLines = "\n 8.Thrust at lower legs"
                                       "\n 9.Thrust at upper legs"
                                       "\n10.Thrust at pelvic region"
                                       "\n11.Thrust at belly"
                                       "\n12.Thrust at chest"
                                       "\n13.Thrust at head"
                                       "\n14.Thrust at arms";

inline std::string techniqueMenu(const std::string& name, bool beatAvailable,
                                 const std::string& optionTwo = "\n2.Cut or Thrust (0)")
{
    return "\nwhat offensive technique does " + name + " want to use?" +
           "\n(extra cost is in the parentheses)\n" + "\n1.Beat weapon (0)" +
           (beatAvailable ? "" : "*not availiable this exchange") + optionTwo +
           "\n3.Evasive Attack (1)" + "\n4.Half-sword (variable)***not added yet" +
           "\n5.Stop Short (0)***not added yet" + "\n?: ";
}

inline std::string areaMenu()
{
    return swingLines + thrustLines + "\nwhich area(1-14)?: ";
}

inline std::string defenceMenu(const std::string& name)
{
    return "\nwhich defensive technique does " + name + " want to use?" +
           "\n(extra cost is in the parentheses)\n" + "\n1.Counter (2)" +
           "\n2.Expulsion (2)***doesnt work yet" + "\n3.Grapple (2)***not added yet" +
           "\n4.Half-sword (variable)***not added yet" + "\n5.Parry (0)" + "\n6.Evade (0)" +
           "\n?: ";
}

inline const std::string evasionMenu = "\n\nwhat kind of evade do you wish to do?"
                                       "\n1.Full Evasion (tn:4)"
                                       "\n2.Partial Evasion (tn:7)***not added yet"
                                       "\n3.Duck and Weave (tn:9)***not added yet"
                                       "\n?: ";

inline std::string offense(const std::string& name, int pool)
{
    return "\nhow many dice does " + name + " want to put to offense out of " +
           std::to_string(pool) + "?: ";
}

inline std::string defense(const std::string& name, int pool)
{
    return "\nhow many dice does " + name + " want to put to defense out of " +
           std::to_string(pool) + "?: ";
}

// A dice pool roll whose dice all showed single faces (1 to 9), with the botch lines
// when nothing succeeded and two or more dice showed 1.
inline std::string rolled(const std::vector<int>& dice, int targetNumber)
{
    std::string text = "\nwhat was rolled:";
    int successes = 0;
    int ones = 0;
    for (const int die : dice) {
        text += " " + std::to_string(die) + " ";
        successes += die >= targetNumber ? 1 : 0;
        ones += die == 1 ? 1 : 0;
    }
    text += "\nnumber of successes: " + std::to_string(successes) + " (target number of " +
            std::to_string(targetNumber) + ")\n";
    if (successes == 0 && ones >= 2) {
        text += "\n***\nthere were no successes and " + std::to_string(ones) +
                " 1's!\n(also known as a fumble or a botch...this will not be pretty)\n***";
    }
    return text;
}

// A die wanted within low..high. Faces 1 to 9 are never thrown again, so each wanted
// die is exactly one draw.
struct Face {
    int low;
    int high;
};

inline Face hit(int targetNumber)
{
    return {targetNumber, 9};
}
inline Face miss(int targetNumber)
{
    return {2, targetNumber - 1};
} // not a 1: no botch
inline constexpr Face one{1, 1};

// A seed whose first draws give dice within the wanted faces followed, when
// counterRoll is set, by that one-based roll of 10.
inline std::uint32_t seedForDice(const std::vector<Face>& faces, int counterRoll = 0)
{
    return findSeed([&](Random& random) {
        for (const Face face : faces) {
            const int drawn = dieFace(random);
            if (drawn < face.low || drawn > face.high) {
                return false;
            }
        }
        return counterRoll == 0 || rollOneBased(random, 10) == counterRoll;
    });
}

// The faces the first count draws from seed give.
inline std::vector<int> facesFrom(std::uint32_t seed, std::size_t count)
{
    Random random{seed};
    std::vector<int> faces;
    for (std::size_t i = 0; i < count; ++i) {
        faces.push_back(dieFace(random));
    }
    return faces;
}

// Two fighters named Ann (fighter 1) and Bo (fighter 2) with the given pools.
inline void nameFighters(Duel& duel, int firstPool, int secondPool)
{
    duel.fighter(1).name = "Ann";
    duel.fighter(2).name = "Bo";
    duel.fighter(1).availableDice = firstPool;
    duel.fighter(2).availableDice = secondPool;
}
