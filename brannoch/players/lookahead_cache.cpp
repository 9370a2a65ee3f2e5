// The thread's store of lookaheads: a bounded table that lets the one used longest ago
// go when it is full. Each thread has its own, so no lock is ever taken.
#include "players/lookahead_cache.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace {

// Enough for the positions a bout comes back to and the first passes of every bout.
constexpr std::size_t keptPositions = 256;

struct Key {
    std::array<int, 21> sides{};     // both sides but their dice, and whether me is fighter 1
    std::array<double, 4> weights{}; // the style's three weights and the patience

    bool operator==(const Key& other) const
    {
        return sides == other.sides && weights == other.weights;
    }
};

struct KeyHash {
    std::size_t operator()(const Key& key) const
    {
        std::uint64_t hash = 0xcbf29ce484222325u;
        auto mix = [&](std::uint64_t value) {
            hash ^= value + 0x9E3779B97F4A7C15u + (hash << 6) + (hash >> 2);
        };
        for (const int value : key.sides) {
            mix(static_cast<std::uint32_t>(value));
        }
        for (const double value : key.weights) {
            std::uint64_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            mix(bits);
        }
        return static_cast<std::size_t>(hash);
    }
};

void put(std::array<int, 21>& into, int at, const Side& side)
{
    const int values[] = {side.pool,      side.pain,     side.bloodLoss, side.health,
                          side.endurance, side.strength, side.toughness, side.willpower,
                          side.armor,     side.reflex};
    for (int i = 0; i < 10; ++i) {
        into[static_cast<std::size_t>(at + i)] = values[i];
    }
}

struct Store {
    struct Kept {
        std::shared_ptr<Lookahead> look;
        std::uint64_t used = 0;
    };
    std::unordered_map<Key, Kept, KeyHash> kept;
    std::uint64_t clock = 0;
    bool keep = true;
};

Store& store()
{
    thread_local Store threadStore;
    return threadStore;
}

} // namespace

std::shared_ptr<Lookahead> lookaheadFor(const Side& me, const Side& them, Style style,
                                        double patience, bool meFighterOne)
{
    Store& s = store();
    if (!s.keep) {
        return std::make_shared<Lookahead>(me, them, style, patience, meFighterOne);
    }
    Key key;
    put(key.sides, 0, me);
    put(key.sides, 10, them);
    key.sides[20] = meFighterOne ? 1 : 0;
    key.weights = {style.best, style.steady, style.uniform, patience};
    Store::Kept& kept = s.kept[key];
    kept.used = ++s.clock;
    if (kept.look) {
        kept.look->setDice(me.dice, them.dice);
        return kept.look;
    }
    kept.look = std::make_shared<Lookahead>(me, them, style, patience, meFighterOne);
    std::shared_ptr<Lookahead> look = kept.look;
    if (s.kept.size() > keptPositions) {
        auto oldest = s.kept.begin();
        for (auto it = s.kept.begin(); it != s.kept.end(); ++it) {
            if (it->second.used < oldest->second.used) {
                oldest = it;
            }
        }
        s.kept.erase(oldest);
    }
    return look;
}

void keepLookaheads(bool keep)
{
    Store& s = store();
    s.keep = keep;
    if (!keep) {
        s.kept.clear();
    }
}
