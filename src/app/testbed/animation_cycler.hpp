#pragma once
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class SkeletonAnimation;
class Text;
}  // namespace qe

namespace quillo {

// Showcase helper: plays a figure's animations one after another, naming the
// current one on a label, so one screen shows every skin in every animation.
class AnimationCycler final : public qe::Component {
public:
    std::vector<std::string> animations;
    float seconds = 1.6f;
    int startAt = 0;
    qe::Ref<qe::Text> label;
    std::string labelPrefix;

    void Start() override;
    void Update() override;
    static void Describe(qe::Describer<AnimationCycler>& d);

private:
    void Show();
    int index_ = 0;
    float clock_ = 0;
};

}  // namespace quillo
