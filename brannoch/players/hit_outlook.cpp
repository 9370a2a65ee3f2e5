// The wound rows a hit can select, weighed by the chance of each hit area.
#include "players/hit_outlook.h"

#include <algorithm>

#include "core/random.h"
#include "core/saturating.h"
#include "wounds/wound_row.h"

namespace {

// The chance of each area 1 to 7 from a one-based roll of 6; 7 comes only from the
// largest draw. Counted over every draw when the program is compiled.
constexpr std::array<double, 8> makeAreaChance()
{
    std::array<double, 8> chance{};
    for (int r = 0; r <= randomMax; ++r) {
        const double scaled = static_cast<double>(r) * 6 / randomMax + 1.0;
        chance[static_cast<unsigned>(static_cast<int>(scaled))] += 1.0 / (randomMax + 1);
    }
    return chance;
}

constexpr std::array<double, 8> areaChance = makeAreaChance();

int valueOf(Amount amount, int willpower)
{
    return amount.lessWillpower ? clampToInt(static_cast<long long>(amount.base) - willpower)
                                : amount.base;
}

} // namespace

double HitOutlook::endsBout() const
{
    double ends = 0;
    for (int i = 0; i < rows; ++i) {
        if (row[static_cast<unsigned>(i)].endsBout) {
            ends += row[static_cast<unsigned>(i)].chance;
        }
    }
    return ends;
}

long long woundLevel(int strength, int margin, int toughness, int armor)
{
    return static_cast<long long>(strength) + margin + 2 - toughness - armor;
}

HitOutlook hitOutlook(int attackCode, long long level, int willpower)
{
    HitOutlook outlook;
    long long rowLevel = std::min(level, 5LL);
    if (attackCode == pommelStrike) {
        rowLevel -= 2;
    }
    for (int area = 1; area <= 7; ++area) {
        HitRow& hit = outlook.row[static_cast<unsigned>(outlook.rows++)];
        hit.chance = areaChance[static_cast<unsigned>(area)];
        const WoundRow* row =
            attackCode == beatWeapon ? nullptr : findWoundRow(attackCode, area, rowLevel);
        if (row == nullptr) {
            continue;
        }
        hit.endsBout = row->effect == Effect::endsBout;
        hit.halvesPool = row->effect == Effect::halvesPool;
        // A row without blood loss of its own ends the bout: what it leaves does not count.
        hit.bloodLoss = row->bloodLoss.value_or(0);
        hit.shock = valueOf(row->shock, willpower);
        hit.pain = valueOf(row->pain, willpower);
    }
    return outlook;
}
