// The whole life of the duel program, from the banner to the declined rematch.
#pragma once

#include <array>
#include <cstdint>

#include "players/computer.h"

class Console;
struct Duel;

// Seeds the random source, sets the fighters up from their files or the players'
// answers, and runs bouts until the players decline a rematch.
void runDuel(Duel& duel, std::uint32_t seed);

// Runs a duel on the console and returns the program's exit status. When the
// answers run out the program ends with a line break, as after a declined rematch.
// seats say who decides for each fighter in the bouts: the keyboard, or the computer
// with its own random source drawn from seed.
int runProgram(Console& console, std::uint32_t seed,
               const std::array<Seat, 2>& seats = {Seat::keyboard, Seat::keyboard});
