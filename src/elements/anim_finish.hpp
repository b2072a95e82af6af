#pragma once
#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class SkeletonAnimation;
}

namespace quillo {

// The finish prop (the treasure chest): closed until the hero's treasure
// action opens it, then idles open. Thuds when it lands again after the first
// touch of the ground.
class AnimFinish final : public qe::Component {
public:
    static AnimFinish* Instance;

    bool setFirstGroundColection = false;
    qe::Ref<qe::SkeletonAnimation> sa;
    bool setChest = false;  // play the chest sound on opening

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    void OnCollisionEnter2D(qe::Collision2D& c) override;

    void Open();

    static void Describe(qe::Describer<AnimFinish>& d);

private:
    void HookCompletion();
    bool hooked_ = false;
};

}  // namespace quillo
