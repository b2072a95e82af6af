#pragma once
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/sequence/sequence.hpp"

namespace qe {
class SkeletonAnimation;
}

namespace quillo {

// The bubble-blowing creature: a figure (by its round collider, not its box)
// or a big stone that touches it vanishes and, 0.6 s later, floats away in a
// new bubble blown at `positionBubble`. Without a skeleton it skips its
// animations and still blows.
class SpawnBubble final : public qe::Component {
public:
    static constexpr float kBlowAfter = 0.6f;  // seconds
    static constexpr float kFirstFidget = 6.0f;

    std::string bubble = "Bubble";  // template path
    qe::Ref<qe::GameObject> positionBubble;
    qe::Ref<qe::SkeletonAnimation> skeleton;
    std::string idle = "idle", freeStyle = "freestyle", skill = "skill";

    void Start() override;
    void OnTriggerEnter2D(qe::Collider2D& other) override;
    void RandomAnimFreeStyle();

    static void Describe(qe::Describer<SpawnBubble>& d);

private:
    void Play(const std::string& once);
    qe::Sequence Blow(qe::Ref<qe::GameObject> body, bool figure);
    qe::Sequence Fidgets();
};

}  // namespace quillo
