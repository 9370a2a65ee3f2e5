// The computer's seat and its simplest policy.
#include "players/computer.h"

#include <string>

#include "core/console.h"
#include "players/smart.h"

std::optional<Seat> seatNamed(std::string_view name)
{
    // Only "smart" and "random" name a seat; "keyboard" and anything else give nothing.
    if (name == "smart") {
        return Seat::smart;
    }
    if (name == "random") {
        return Seat::random;
    }
    return std::nullopt;
}

std::string_view nameOf(Seat seat)
{
    // The keyboard seat, and any value outside the enum, come out as "keyboard".
    switch (seat) {
    case Seat::smart:
        return "smart";
    case Seat::random:
        return "random";
    case Seat::keyboard:
        break;
    }
    return "keyboard";
}

bool Computer::answer(Console& console, const Question& question, int& field)
{
    // The choice is typed at the prompt and read back as a typed line, so the rules check it as
    // they check a person's.
    console.type(std::to_string(choose(question)));
    return console.readNumber(field);
}

int Computer::anyOf(const Answers& accepted)
{
    // below picks an index from 0 to count - 1, each alike, and at turns it into the answer; count
    // must be at least 1.
    return accepted.at(
        static_cast<std::int64_t>(chance_.below(static_cast<std::uint64_t>(accepted.count()))));
}

int RandomPolicy::choose(const Question& question)
{
    return anyOf(question.accepted);
}

std::unique_ptr<Computer> makeComputer(Seat seat, std::uint32_t duelSeed, int fighter)
{
    switch (seat) {
    case Seat::smart:
        return std::make_unique<SmartPolicy>(duelSeed, fighter);
    case Seat::random:
        return std::make_unique<RandomPolicy>(duelSeed, fighter);
    case Seat::keyboard:
        break;
    }
    // A keyboard seat has no computer and yields null.
    return nullptr;
}

std::array<std::unique_ptr<Computer>, 2> makeComputers(const std::array<Seat, 2>& seats,
                                                       std::uint32_t duelSeed)
{
    // Seats 0 and 1 are fighters 1 and 2, so each computer draws its own sequence from the same
    // duel seed.
    return {makeComputer(seats[0], duelSeed, 1), makeComputer(seats[1], duelSeed, 2)};
}
