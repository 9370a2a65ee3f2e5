// A plain computer fighter that always takes the same safe line: Neutral, red, a
// thrust at the chest with half its pool, a parry with half its pool. A yardstick
// for the smart policy: it cannot be beaten by chance alone, only by play.
#pragma once

#include "players/computer.h"

class SteadyPolicy final : public Computer {
  public:
    using Computer::Computer;
    int choose(const Question& question) override;
};
