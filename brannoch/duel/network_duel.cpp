// The host's and the guest's programs: the seats wired to the link, each player's
// character file kept in its own folder, and the end of the duel told to both.
#include "duel/network_duel.h"

#include "core/console.h"
#include "core/duel_state.h"
#include "core/stream_buffers.h"
#include "duel/character_file.h"
#include "duel/run_duel.h"
#include "net/remote_player.h"
#include "net/secret.h"

namespace {

// Each program keeps its own player's character file: it loads and saves that one and
// sends what came of it; what came of the other's file arrives. The host never opens a
// file named by the guest.
class NetworkFiles final : public CharacterFiles {
  public:
    NetworkFiles(Link& link, int own) : link_(link), own_(own) {}

    LoadResult load(int number, Fighter& fighter) override
    {
        NetMessage message(MessageKind::file);
        if (number != own_) {
            message = link_.receive(MessageKind::file, 0, number);
        } else if (link_.replaying()) {
            message = link_.takeOwn(MessageKind::file, 0);
        } else {
            const LoadResult result = loadCharacter(fighter);
            message.what = static_cast<std::uint8_t>(statusOf(result));
            for (std::size_t i = 0; i < std::size(characterFileFields); ++i) {
                message.numbers[i] = fighter.*characterFileFields[i];
            }
            link_.send(message);
        }
        link_.nextTurn();
        // The other's numbers are judged as a file read here would be.
        for (std::size_t i = 0; i < std::size(characterFileFields); ++i) {
            fighter.*characterFileFields[i] = message.numbers[i];
        }
        switch (static_cast<FileStatus>(message.what)) {
        case FileStatus::missing:
            return LoadResult::missing;
        case FileStatus::damaged:
            return LoadResult::damaged;
        case FileStatus::loaded:
            break;
        }
        return LoadResult::loaded;
    }

    SaveResult save(int number, const Fighter& fighter) override
    {
        if (number == own_ && !link_.replaying()) {
            const SaveResult result = saveCharacter(fighter);
            NetMessage message(MessageKind::saved);
            message.value = result.saved ? 1 : 0;
            link_.send(message);
            link_.nextTurn();
            return result;
        }
        // The other's save, or one of ours made before a drop, which is not made again.
        const NetMessage message = number == own_ ? link_.takeOwn(MessageKind::saved, 0)
                                                  : link_.receive(MessageKind::saved, 0, number);
        link_.nextTurn();
        return SaveResult{message.value == 1, ""};
    }

  private:
    static FileStatus statusOf(LoadResult result)
    {
        switch (result) {
        case LoadResult::missing:
            return FileStatus::missing;
        case LoadResult::damaged:
            return FileStatus::damaged;
        case LoadResult::loaded:
            break;
        }
        return FileStatus::loaded;
    }

    Link& link_;
    int own_;
};

// The join code, typed on one line of standard input (which may also hold the answers
// that follow). Nothing when the input ends first.
std::optional<std::string> readCodeLine(InputBuffer& input)
{
    std::string line;
    for (;;) {
        const int c = input.sbumpc();
        if (c == std::char_traits<char>::eof()) {
            return line.empty() ? std::nullopt : std::optional(line);
        }
        if (c == '\n') {
            return line;
        }
        if (line.size() < 256) {
            line += static_cast<char>(c);
        }
    }
}

// While it lives, a read of standard input that would wait waits through the link, which
// keeps the connection alive meanwhile.
class WaitThroughLink {
  public:
    WaitThroughLink(InputBuffer& input, Link& link) : input_(input) { input_.setWaiter(&link); }
    ~WaitThroughLink() { input_.setWaiter(nullptr); }
    WaitThroughLink(const WaitThroughLink&) = delete;
    WaitThroughLink& operator=(const WaitThroughLink&) = delete;

  private:
    InputBuffer& input_;
};

} // namespace

void playOverLink(Link& link, Side side, NetworkIo& io, DrawFeed* draws)
{
    const int own = side == Side::host ? 1 : 2;
    Duel duel{io.console, Random{}, DuelState{}};
    link.watch(&duel.state);
    Keyboard keyboard;
    RelayedPlayer ownPlayer(link, keyboard);
    RemotePlayer otherPlayer(link, 3 - own);
    duel.players[own - 1] = &ownPlayer;
    duel.players[2 - own] = &otherPlayer;
    NetworkTable table(link, side, io.inputIsTerminal);
    duel.table = &table;
    RecordedDraws drawn(link);
    ReceivedDraws received(link);
    duel.random.feed = side == Side::guest ? &received : draws != nullptr ? draws : &drawn;
    NetworkFiles files(link, own);
    try {
        runDuel(duel, link.seed(), files);
        io.console.flush();
        link.finish();
    } catch (const InputEnded&) {
        io.console.print("\n");
        io.console.flush();
        link.leave(LeaveReason::inputEnded);
    }
}

std::optional<std::string> askForJoinCode(NetworkIo& io)
{
    io.notices << "join code: ";
    io.notices.flush();
    const std::optional<std::string> typed = readCodeLine(io.input);
    std::optional<std::string> digits = typed ? joinCodeDigits(*typed) : std::nullopt;
    if (!digits) {
        io.notices << (typed ? "brannoch: a join code is 16 digits, as the host shows it "
                               "(1234-5678-9012-3456)\n"
                             : "\nbrannoch: no join code given\n");
    }
    return digits;
}

int runNetworkDuel(const NetworkDuel& duel, NetworkIo io)
{
    LinkSettings settings;
    settings.side = duel.side;
    settings.endpoint = duel.endpoint;
    settings.version = duel.version;
    settings.seed = duel.seed;
    settings.notices = &io.notices;
    settings.terminal = io.noticesOnTerminal;
    settings.showScreen = [&io] { io.console.flush(); };
    int status = 0;
    try {
        Link link(settings);
        const WaitThroughLink waiting(io.input, link);
        if (duel.side == Side::host) {
            link.listen();
            link.waitForGuest();
        } else {
            const std::optional<std::string> digits = askForJoinCode(io);
            if (!digits) {
                return linkStatus::notJoined;
            }
            link.join(*digits);
        }
        playOverLink(link, duel.side, io);
    } catch (const LinkEnded& ended) {
        io.console.flush();
        if (!ended.line.empty()) {
            io.notices << ended.line << '\n';
        }
        status = ended.status;
    }
    io.notices.flush();
    return status;
}
