#pragma once
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class SkeletonAnimation;
}

namespace quillo {

// A prop that plays its appearing animation once, then idles.
class AnimName final : public qe::Component {
public:
    qe::Ref<qe::SkeletonAnimation> sa;

    void OnEnable() override;
    void Start() override;

    static void Describe(qe::Describer<AnimName>& d);

private:
    void HookCompletion();
    bool hooked_ = false;
};

}  // namespace quillo
