#pragma once
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"

#include <vector>

namespace qe {
class Image;
class SkeletonAnimation;
class Text;
}  // namespace qe

namespace quillo {

// Drives the engine testbed scene: fills the tank with droplets, runs the
// tween gallery, cycles the figure's animations and skins and turns the
// collider overlay on, so every engine feature shows in one frame.
class TestbedShowcase final : public qe::Component {
public:
    int droplets = 300;
    qe::Vec2 dropletOrigin{-1.2f, 2.0f};
    float dropletRadius = 0.08f;
    int dropletLayer = 4;
    qe::Ref<qe::SkeletonAnimation> figure;
    qe::Ref<qe::Image> radial;
    qe::Ref<qe::Text> caption;
    std::vector<qe::Ref<qe::GameObject>> easeRow;
    bool debugOverlay = true;

    void SetDebugOverlay(bool on);
    void Start() override;
    void Update() override;
    static void Describe(qe::Describer<TestbedShowcase>& d);

private:
    void SpawnDroplets();
    void StartTweens();
    float figureClock_ = 0;
    int figureStep_ = 0;
};

}  // namespace quillo
