// What a hit is likely to do: for an attack code and a wound level, the rows of the
// wound tables it can select, one per hit area, with the chance of each area as the
// duel's random source rolls it.
#pragma once

#include <array>

// The effects of one row on the victim, with b − W already worked out.
struct HitRow {
    double chance = 0;
    bool endsBout = false;
    bool halvesPool = false;
    int bloodLoss = 0;
    int shock = 0;
    int pain = 0;
};

struct HitOutlook {
    int rows = 0; // one per area that can come up, 1 to 7
    std::array<HitRow, 7> row{};

    double endsBout() const;
};

// The wound level of a hit with net successes margin, before the cap at 5.
long long woundLevel(int strength, int margin, int toughness, int armor);

// A hit with attackCode (1 to 14, or 16) at woundLevel (before the cap) on a victim
// with willpower. A hit that selects no row is a row with no effects; the beat
// (code 15) wounds nobody and has only such rows.
HitOutlook hitOutlook(int attackCode, long long woundLevel, int willpower);
