// The duel on two machines: `brannoch --host` plays fighter 1 and runs the duel with
// the dice; `brannoch --join` plays fighter 2. Both run the same rules and print the
// duel themselves; only answers, key presses, the numbers of the character files and
// the dice travel between them.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "net/address.h"
#include "net/link.h"

class Console;
class InputBuffer;

struct NetworkDuel {
    Side side = Side::host;
    // Where the host listens, or where the guest joins.
    Endpoint endpoint;
    // --seed, which both players must give alike.
    std::optional<std::uint32_t> seed;
    // This program's version, which the other must share.
    std::string version;
};

// Where the program meets its player: the console of the duel, its standard input (a
// wait for it goes through the link), and standard error for what concerns the
// connection.
struct NetworkIo {
    Console& console;
    InputBuffer& input;
    std::ostream& notices;
    // Standard input is a terminal: pauses wait for a key.
    bool inputIsTerminal = false;
    // Standard error is a terminal: waits for the other player are told while they last.
    bool noticesOnTerminal = false;
};

// Plays the duel as host or guest and returns the exit status (see linkStatus).
int runNetworkDuel(const NetworkDuel& duel, NetworkIo io);

class DrawFeed;

// The duel over a link whose guest has joined: the seats wired to it, from the banner
// to the end. The host draws its dice through draws (none: from the seed, as the game
// does). Ends with the link's exceptions when the duel ends early.
void playOverLink(Link& link, Side side, NetworkIo& io, DrawFeed* draws = nullptr);

// Reads the join code from standard input, after asking for it on standard error; the
// digits, or nothing (said on standard error) when no code came.
std::optional<std::string> askForJoinCode(NetworkIo& io);
