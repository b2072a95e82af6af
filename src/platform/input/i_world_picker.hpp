#pragma once
#include "platform/core/math.hpp"

namespace qe {

class GameObject;

// Finds the top-most pickable object at a world point (physics implements it
// with a point query over colliders).
class IWorldPicker {
  public:
    virtual ~IWorldPicker() = default;
    virtual GameObject* PickAt(Vec2 worldPoint) = 0;
};

}  // namespace qe
