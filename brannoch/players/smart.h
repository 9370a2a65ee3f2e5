// The computer at its best: the policy a player spars against.
#pragma once

#include "players/computer.h"

class SmartPolicy final : public Computer {
  public:
    using Computer::Computer;
    int choose(const Question& question) override;
};
