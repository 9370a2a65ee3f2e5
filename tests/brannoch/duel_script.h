// Scripts of answers for a whole duel, written down from a duel played in-process at one
// keyboard, the random policy deciding in the bouts: each side's answers in the order its
// program asks them, and all of them in the order the game at one keyboard asks them. The
// tests of the duel on two machines and its benchmark play them.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "core/duel_state.h"
#include "duel/run_duel.h"
#include "players/computer.h"

// One answer as a player types it; secret: fighter 1's throw, which the guest's screen
// shows as "*" until both have thrown.
struct Answer {
    std::string text;
    bool secret = false;
};

// A whole duel as scripts of answers: each side's in the order its program asks them,
// and all of them in the order the game at one keyboard asks them.
struct DuelScript {
    std::vector<Answer> host;
    std::vector<Answer> guest;
    std::string oneKeyboard;
    // Every answer of both sides in the order the game asks them, with the fighter who
    // gives it; a question put to both comes twice, fighter 1's answer first.
    std::vector<std::pair<int, Answer>> inOrder;

    std::string typed(const std::vector<Answer>& answers) const
    {
        std::string text;
        for (const Answer& answer : answers) {
            text += answer.text + "\n";
        }
        return text;
    }
    std::string hostInput() const { return typed(host); }
    std::string guestInput(const std::string& code) const { return code + "\n" + typed(guest); }
};

// How the scripted duel goes: its fighters, how many bouts, and whether the character
// files are opened and saved.
struct DuelPlan {
    std::uint32_t seed = 1;
    int bouts = 1;
    bool files = false;
    std::array<std::string, 2> names = {"Ann", "Bob"};
    std::array<std::array<int, 7>, 2> setUp = {{{12, 5, 5, 5, 5, 5, 5}, {11, 6, 4, 5, 6, 4, 6}}};
};

// Plays the duel in-process at one keyboard, the random policy deciding in the bouts,
// and writes down every answer as it is given.
class ScriptingPlayer final : public Player {
  public:
    ScriptingPlayer(DuelScript& script, const DuelPlan& plan, int fighter)
        : script_(script), plan_(plan), fighter_(fighter), policy_(plan.seed, fighter)
    {
    }

    bool answer(Console& console, const Question& question, int& field) override
    {
        return give(console, std::to_string(policy_.choose(question)),
                    question.decision == Decision::redOrWhite && fighter_ == 1, field);
    }
    bool name(Console& console, int, std::string& name) override
    {
        record(plan_.names[static_cast<std::size_t>(fighter_ - 1)], false);
        console.type(plan_.names[static_cast<std::size_t>(fighter_ - 1)]);
        name = console.readName();
        return true;
    }
    bool value(Console& console, const SetUpQuestion& question, int& field) override
    {
        const int value = plan_.setUp[static_cast<std::size_t>(fighter_ - 1)]
                                     [static_cast<std::size_t>(question.value)];
        return give(console, std::to_string(value), false, field);
    }

  private:
    bool give(Console& console, const std::string& text, bool secret, int& field)
    {
        record(text, secret);
        console.type(text);
        return console.readNumber(field);
    }
    void record(const std::string& text, bool secret)
    {
        (fighter_ == 1 ? script_.host : script_.guest).push_back(Answer{text, secret});
        script_.inOrder.emplace_back(fighter_, Answer{text, secret});
        script_.oneKeyboard += text + "\n";
    }

    DuelScript& script_;
    const DuelPlan& plan_;
    int fighter_;
    RandomPolicy policy_;
};

// Both players give the same letter, so the one keyboard's single answer stands for both.
class ScriptingTable final : public Table {
  public:
    ScriptingTable(DuelScript& script, const DuelPlan& plan) : script_(script), plan_(plan) {}

    Letters yesNo(Console& console, Together question) override
    {
        char letter = 'n';
        if (question == Together::openFiles) {
            letter = plan_.files ? 'y' : 'n';
        } else if (question == Together::rematch) {
            letter = ++boutsPlayed_ < plan_.bouts ? 'y' : 'n';
        } else {
            letter = plan_.files && boutsPlayed_ == plan_.bouts ? 'y' : 'n';
        }
        const std::string text(1, letter);
        script_.host.push_back(Answer{text});
        script_.guest.push_back(Answer{text});
        script_.inOrder.emplace_back(1, Answer{text});
        script_.inOrder.emplace_back(2, Answer{text});
        script_.oneKeyboard += text + "\n";
        console.type(text);
        const char read = console.readYesNo();
        return {read, read};
    }
    void pressKey(Console&) override {}

  private:
    DuelScript& script_;
    const DuelPlan& plan_;
    int boutsPlayed_ = 0;
};

// Writes the character files the plan opens into folder.
inline void writeFiles(const DuelPlan& plan, const std::filesystem::path& folder, int which)
{
    for (int fighter = 1; fighter <= 2; ++fighter) {
        if ((which & fighter) == 0) {
            continue;
        }
        const auto& values = plan.setUp[static_cast<std::size_t>(fighter - 1)];
        std::ofstream file(folder / (plan.names[static_cast<std::size_t>(fighter - 1)] + ".brn"));
        for (const int value : values) {
            file << value << ' ';
        }
        file << (fighter == 1 ? "3 1 " : "0 2 ");
    }
}

inline DuelScript scriptOf(const DuelPlan& plan)
{
    DuelScript script;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("brannoch-script-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    if (plan.files) {
        writeFiles(plan, folder, 3);
    }
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    std::istringstream in;
    std::ostringstream out;
    Console console(in, out);
    Duel duel{console, Random{}, DuelState{}};
    ScriptingPlayer first(script, plan, 1);
    ScriptingPlayer second(script, plan, 2);
    ScriptingTable table(script, plan);
    duel.players[0] = &first;
    duel.players[1] = &second;
    duel.table = &table;
    CharacterFiles files;
    runDuel(duel, plan.seed, files);
    std::filesystem::current_path(here);
    std::filesystem::remove_all(folder);
    return script;
}
