// The whole state of a run of the duel: two fighters and the fields that belong to
// the exchange in progress, plus the Duel record that carries them together with the
// console and the random source through every operation.
#pragma once

#include <string>

#include "core/bout_observer.h"
#include "core/console.h"
#include "core/player.h"
#include "core/random.h"

struct Fighter {
    std::string name;
    std::string fileName;

    int combatPool = 0;
    int strength = 0;
    int toughness = 0;
    int endurance = 0;
    int health = 0;
    int willpower = 0;
    int reflex = 0;
    int kills = 0;
    int deaths = 0;

    // Setup values, put back after every bout.
    int savedCombatPool = 0;
    int savedStrength = 0;
    int savedToughness = 0;
    int savedEndurance = 0;
    int savedHealth = 0;
    int savedWillpower = 0;
    int savedReflex = 0;

    // Per-bout fields; most carry their last values into the next bout.
    int stance = 0; // 0 undeclared, 1 Defensive, 2 Neutral, 3 Offensive
    int red = 0;    // 1 threw the red die: this fighter attacks
    int availableDice = 0;
    int pain = 0;
    int shock = 0;
    int bloodLoss = 0;
    int attackCode = 0;
    int targetNumber = 0;
    int rollTargetNumber = 0;
    int evadeDice = 0;
    int committedDice = 0;
    int successes = 0;
    int strikeOrder = 0;
    int armor = 0; // nobody wears armour; it stays 0
};

struct DuelState {
    Fighter fighters[2];

    int exchangeIndex = 0;
    int boutOver = 0;
    int counterInitiative = 0; // 0, or the fighter that has just won a counter
    int defenseTechnique = 0;
    int beatAvailable = 0;
    int netSuccesses = 0; // fighter 1's successes minus fighter 2's
    char answer = 0;

    // Scratch of the wound in hand; never cleared, so a row that sets no value
    // leaves the last one that was set.
    int woundBloodLoss = 0;
    int woundShock = 0;
    int woundPain = 0;
    int victimWillpower = 0;

    // Fighters are numbered 1 and 2, as the players know them.
    Fighter& fighter(int number) { return fighters[number - 1]; }
    Fighter& opponent(int number) { return fighters[2 - number]; }
};

struct Duel {
    Console& console;
    Random random;
    DuelState state;
    // Who decides for fighter 1 and fighter 2; nobody set is the person at the keyboard.
    Player* players[2] = {nullptr, nullptr};
    // Who answers the questions put to both players; none set is one keyboard.
    Table* table = nullptr;
    // Told what happens in each bout; none in the game.
    BoutObserver* observer = nullptr;

    Fighter& fighter(int number) { return state.fighter(number); }
    Fighter& opponent(int number) { return state.opponent(number); }
    Player& player(int number)
    {
        static Keyboard keyboard;
        Player* chosen = players[number - 1];
        return chosen != nullptr ? *chosen : keyboard;
    }
    Table& everybody()
    {
        static OneKeyboard oneKeyboard;
        return table != nullptr ? *table : oneKeyboard;
    }
};
