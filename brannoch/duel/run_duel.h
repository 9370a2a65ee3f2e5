// The whole life of the duel program, from the banner to the declined rematch.
#pragma once

#include <array>
#include <cstdint>

#include "duel/character_file.h"
#include "players/computer.h"

class Console;
struct Duel;
struct Fighter;

// Seeds the random source, sets the fighters up from their files (kept by files) or the
// players' answers, and runs bouts until the players decline a rematch.
void runDuel(Duel& duel, std::uint32_t seed, CharacterFiles& files);

// Runs a duel on the console and returns the program's exit status. When the
// answers run out the program ends with a line break, as after a declined rematch.
// seats say who decides for each fighter in the bouts: the keyboard, or the computer
// with its own random source drawn from seed.
int runProgram(Console& console, std::uint32_t seed,
               const std::array<Seat, 2>& seats = {Seat::keyboard, Seat::keyboard});

// The same with the players given: null is the person at the keyboard.
int runProgram(Console& console, std::uint32_t seed, const std::array<Player*, 2>& players);

// Plays the first bout of a duel seeded with seed in which both fighters were loaded
// from their character files: first and second give the names and the nine numbers of
// the files. The players already set in duel decide; duel.console prints (or, silenced,
// prints nothing). The duel is left as the bout left it.
void playFirstBout(Duel& duel, const Fighter& first, const Fighter& second, std::uint32_t seed);
