// The wound row: what one entry of the wound tables holds, and the lookup that finds
// the row for an attack code, a hit area and a wound level. The rows themselves live
// in swing_rows.cpp (codes 1 to 7) and thrust_rows.cpp (codes 8 to 14 and the pommel
// strike, code 16).
#pragma once

#include <limits>
#include <optional>
#include <span>
#include <string_view>

// A shock or pain value: a constant, or a base less the victim's willpower (b − W).
struct Amount {
    int base = 0;
    bool lessWillpower = false;

    constexpr Amount(int constant) : base(constant) {}
    constexpr Amount(int b, bool less) : base(b), lessWillpower(less) {}
};

// "b − W" in the tables.
constexpr Amount lessW(int base)
{
    return Amount(base, true);
}

// Blood loss that the row does not set: the scratch keeps the last value set.
inline constexpr std::optional<int> dash = std::nullopt;

enum class Effect {
    none,
    endsBout,    // sets boutOver and prints the follow-up with the victim's name
    halvesPool,  // the victim's available dice, halved at once
    faceSubRoll, // no text of its own: a roll of 6 picks the loss (faceSubRollText)
    fingerCount, // the text's "%d" is a roll of 4
};

// The hit areas that select a body part; the part is never printed.
struct Areas {
    int first = 0;
    int last = 0;
    std::string_view part;
};

// A row taken at every wound level, 0 and below included.
inline constexpr int anyLevel = std::numeric_limits<int>::min();

struct WoundRow {
    Areas areas;
    int level = 0; // after the cap at 5; for the pommel strike, the pommel level
    std::string_view text;
    std::optional<int> bloodLoss;
    Amount shock;
    Amount pain;
    Effect effect = Effect::none;
    std::string_view followUp = {}; // one "%s" for the victim's name
};

inline constexpr int beatWeapon = 15;
inline constexpr int pommelStrike = 16;

// All rows of one attack code, in the order of the game's book; empty for a code
// without rows. swingRows holds codes 1 to 7, thrustRows 8 to 14 and 16.
std::span<const WoundRow> woundRows(int attackCode);
std::span<const WoundRow> swingRows(int attackCode);
std::span<const WoundRow> thrustRows(int attackCode);

// The row for a code, an area and a level (already capped, and for the pommel
// strike already lowered), or null when none is selected.
const WoundRow* findWoundRow(int attackCode, int area, long long level);

// What the face sub-roll s (1 to 7) prints; 7, from the largest draw only, prints
// nothing.
std::string_view faceSubRollText(int s);

// The word that completes "pommel strike to the " for an area (1 to 7).
std::string_view pommelAreaWord(int area);
