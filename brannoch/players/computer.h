// The computer at a fighter's seat: a policy chooses among the answers a question
// accepts, and the answer is given as a typed line, shown after the prompt.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "core/player.h"
#include "players/chance.h"

// Who answers a fighter's questions in a bout.
enum class Seat { keyboard, smart, random };

// The seat a policy's name asks for ("smart" or "random"), if any.
std::optional<Seat> seatNamed(std::string_view name);
std::string_view nameOf(Seat seat);

class Computer : public Player {
  public:
    Computer(std::uint32_t duelSeed, int fighter) : chance_(duelSeed, fighter) {}

    bool answer(Console& console, const Question& question, int& field) final;

    // One of question.accepted.
    virtual int choose(const Question& question) = 0;

  protected:
    // Any of accepted, each alike.
    int anyOf(const Answers& accepted);

    Chance chance_;
};

// Picks uniformly among every answer a question accepts: the yardstick the other
// policies are measured against.
class RandomPolicy final : public Computer {
  public:
    using Computer::Computer;
    int choose(const Question& question) override;
};

// The computer for a seat, or nothing for the keyboard.
std::unique_ptr<Computer> makeComputer(Seat seat, std::uint32_t duelSeed, int fighter);
// The computers for fighter 1's and fighter 2's seats of a duel seeded with duelSeed.
std::array<std::unique_ptr<Computer>, 2> makeComputers(const std::array<Seat, 2>& seats,
                                                       std::uint32_t duelSeed);
