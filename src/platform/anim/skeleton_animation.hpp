#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animation_state.hpp"
#include "platform/anim/skeleton.hpp"
#include "platform/anim/skeleton_quad.hpp"
#include "platform/core/component.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {

// An animated figure on a scene object: a skeleton posed by an animation
// state, advanced every Update with the scaled frame time. The render layer
// draws what CollectQuads gives, ordered by sortingOrder.
class SkeletonAnimation final : public Component {
  public:
    std::string initialSkinName;  // empty: only the "default" skin
    std::string animationName;    // started on track 0 when initialised, if set
    bool loop = true;
    float timeScale = 1;
    int sortingOrder = 0;
    bool flipX = false;  // mirrors the skeleton; read by Initialize

    static void Describe(Describer<SkeletonAnimation>& d);

    void Awake() override;
    void Start() override;
    void Update() override;

    // Builds the skeleton and a fresh animation state from the data. Without
    // overwrite an existing, valid figure is kept. With it, the current state
    // and its listeners are discarded: register handlers after this call.
    void Initialize(bool overwrite);
    bool valid() const { return skeleton_ != nullptr; }

    // Null while the data failed to load.
    Skeleton* skeleton();
    // Always usable once the object woke; without data every request logs and fails.
    AnimationState* state();
    const std::string& skeletonDataName() const { return skeletonDataName_; }
    // Takes effect at the next Initialize.
    void SetSkeletonDataName(std::string name) { skeletonDataName_ = std::move(name); }

    // Unknown skin: logs and keeps the current one.
    bool SetSkin(const std::string& name);
    // Applies the state now, so changes made this frame show in this frame's pose.
    void ApplyNow();

    // Appends the visible attachments in draw order, corners in world space.
    void CollectQuads(std::vector<SkeletonQuad>& out) const;

  private:
    std::string skeletonDataName_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    // A figure re-initialised from inside its own event handler keeps the old
    // state alive until the handler round is over.
    std::vector<std::unique_ptr<AnimationState>> oldStates_;
    std::vector<std::unique_ptr<Skeleton>> oldSkeletons_;
    bool initialized_ = false;
};

}  // namespace qe
