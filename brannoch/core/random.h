// The duel's one random source and the two formulas that turn its draws into dice.
#pragma once

#include <cstdint>

// Where the draws come from in a network duel: one program records them as the sequence
// gives them, the other is fed them as they were drawn.
class DrawFeed {
  public:
    // The next draw, 0..32767; state is the sequence's.
    virtual int draw(std::uint32_t& state) = 0;

  protected:
    ~DrawFeed() = default;
};

// A linear congruential sequence of 0..32767, the same on every platform and build.
struct Random {
    std::uint32_t state = 0;
    // Set in a network duel only.
    DrawFeed* feed = nullptr;

    int draw()
    {
        if (feed != nullptr) [[unlikely]] {
            return feed->draw(state);
        }
        return next(state);
    }

    // The sequence itself: advances state and yields its draw.
    static int next(std::uint32_t& state)
    {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFFu);
    }
};

inline constexpr int randomMax = 32767;

// The face of a die a draw gives: 0..11; 11 comes only from the largest draw. r * 11 /
// 32767 in double precision is never within rounding of the next whole number unless it
// is one, so whole-number division truncates to the same face and is cheaper.
constexpr int faceOfDraw(int draw)
{
    return draw * 11 / randomMax;
}

// The face of the next draw: every die of every pool goes through here.
int dieFace(Random& random);

// 1..n+1; n+1 comes only from the largest draw.
int rollOneBased(Random& random, int n);
