#pragma once
#include "platform/input/i_world_picker.hpp"

namespace qe {

// World presses through physics: of the colliders under the point, the one
// whose object (with its pictures below it, or else its nearest drawn
// ancestor) draws on top wins; undrawn ones rank below drawn ones, newest first.
class PhysicsWorldPicker final : public IWorldPicker {
public:
    GameObject* PickAt(Vec2 worldPoint) override;
};

}  // namespace qe
