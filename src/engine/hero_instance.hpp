#pragma once

#include "data/hero.hpp"

// A hero taking part in play: a copy of its database record and two values of its own. Nothing
// in play creates one yet; the values are kept for when it does.
class HeroInstance : public Hero {
  public:
    HeroInstance() = default;
    HeroInstance(const HeroInstance&) = default;

    bool operator==(const HeroInstance&) const = default;

    short extra1 = 0;
    short extra2 = 0;
};
