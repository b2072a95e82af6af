#pragma once
#include <string>
#include <vector>

#include "levels/screen_rules.hpp"

namespace qe {
class GameObject;
}

namespace quillo {

// The screen half of the level contract: every object the player sees or
// touches (pins, buttons, levers, wheels, stars, figures, enemies, the
// treasure), at every position it can travel to, stays inside the play area
// and out of the HUD; hidden stars do not sit in the rock. Checked on a level
// built asleep with its root at the origin.
class ScreenContract final {
public:
    static std::vector<std::string> Check(qe::GameObject& root, const std::string& label,
                                          const ScreenRules& rules = ScreenRules::Shipped());
};

}  // namespace quillo
