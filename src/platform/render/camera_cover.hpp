#pragma once
#include "platform/core/component.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {

// Scales its object's sprite uniformly (never below its authored scale) so it
// covers the main camera's whole view: a background drawn for 9:16 still fills
// a 9:21 phone's extra sky and floor and a tablet's side bars.
class CameraCover final : public Component {
public:
    void LateUpdate() override;
    static void Describe(Describer<CameraCover>&) {}
    // The uniform scale that makes a sprite of spriteSize cover view (at least 1).
    static float CoverScale(Vec2 spriteSize, Vec2 view);
};

}  // namespace qe
