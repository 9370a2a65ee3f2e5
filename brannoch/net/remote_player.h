// The seats of a network duel. Each program runs the same rules: the questions about
// its own player's fighter are answered at its keyboard and the answers travel to the
// other program (RelayedPlayer); the questions about the other fighter are answered by
// what arrives (RemotePlayer), checked as a typed line is checked and shown after the
// prompt as if typed. Questions put to both are answered by both (NetworkTable), and
// the dice are drawn by the host and fed to the guest as drawn.
#pragma once

#include <optional>
#include <string>

#include "core/player.h"
#include "core/random.h"
#include "net/link.h"

// The fighter the player across the network plays.
class RemotePlayer final : public Player {
  public:
    RemotePlayer(Link& link, int fighter) : link_(link), fighter_(fighter) {}

    bool answer(Console& console, const Question& question, int& field) override;
    bool name(Console& console, int fighter, std::string& name) override;
    bool value(Console& console, const SetUpQuestion& question, int& field) override;
    bool reveal(Console& console, const Question& question, int& field) override;

  private:
    bool typeAnswer(Console& console, std::uint8_t what, const Answers& accepted, int& field);

    Link& link_;
    int fighter_;
    // Fighter 1's throw as the guest first gets it: only the commitment.
    std::optional<Bytes32> sealedThrow_;
};

// The fighter this program's player plays: local answers, sent on once accepted.
class RelayedPlayer final : public Player {
  public:
    RelayedPlayer(Link& link, Player& local) : link_(link), local_(local) {}

    bool answer(Console& console, const Question& question, int& field) override;
    bool name(Console& console, int fighter, std::string& name) override;
    bool value(Console& console, const SetUpQuestion& question, int& field) override;
    bool reveal(Console& console, const Question& question, int& field) override;

  private:
    bool relay(std::uint8_t what, bool read, const Answers& accepted, int field);
    bool replayAnswer(Console& console, std::uint8_t what, int& field);

    Link& link_;
    Player& local_;
    // The host's own throw, sealed until the guest's has come: the throw and the bytes
    // that open its commitment.
    struct Sealed {
        int red = 0;
        Bytes32 opening{};
    };
    std::optional<Sealed> sealed_;
};

// Both players: each answers the questions put to both for their own side; a pause
// ends once both have pressed a key.
class NetworkTable final : public Table {
  public:
    // keysFromTerminal: this program's standard input is a terminal, so its pauses
    // wait for a key.
    NetworkTable(Link& link, Side side, bool keysFromTerminal)
        : link_(link), side_(side), keysFromTerminal_(keysFromTerminal)
    {
    }

    Letters yesNo(Console& console, Together question) override;
    void pressKey(Console& console) override;

  private:
    char ownLetter(Console& console, std::uint8_t what);
    char otherLetter(Console& console, std::uint8_t what);

    Link& link_;
    Side side_;
    bool keysFromTerminal_;
};

// The host's dice: drawn from the seed and sent as drawn.
class RecordedDraws final : public DrawFeed {
  public:
    explicit RecordedDraws(Link& link) : link_(link) {}
    int draw(std::uint32_t& state) override;

  private:
    Link& link_;
};

// The guest's dice: the host's, as they arrive.
class ReceivedDraws final : public DrawFeed {
  public:
    explicit ReceivedDraws(Link& link) : link_(link) {}
    int draw(std::uint32_t& state) override;

  private:
    Link& link_;
};

// What a commitment to a throw hashes.
std::string throwCommitted(int red);
