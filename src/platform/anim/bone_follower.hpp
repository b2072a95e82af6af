#pragma once
#include <string>

#include "platform/anim/skeleton_animation.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {

// Keeps its object on a bone of a figure: world position, and optionally the
// bone's world rotation (direction of its x axis) and scale (y negative when
// the figure is mirrored). Runs in LateUpdate, after the figures have posed.
class BoneFollower final : public Component {
  public:
    Ref<SkeletonAnimation> skeletonAnimation;
    std::string boneName;
    bool followRotation = true;
    bool followScale = false;

    static void Describe(Describer<BoneFollower>& d);

    void LateUpdate() override;
    // Places the object now; false (logged once per distinct problem) when the
    // figure or the bone is missing.
    bool Follow();

  private:
    std::string lastWarning_;  // one log line per distinct problem
};

}  // namespace qe
