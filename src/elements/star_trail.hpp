#pragma once
#include <array>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class GameObject;
}

namespace quillo {

// A collected star on its way to the heads-up display: the picture turns so
// its drawn tail points back along its flight, and fading sparkles mark the
// path it has come.
class StarTrail final : public qe::Component {
public:
    static constexpr int kGhosts = 6;
    std::string ghostSprite = "sparkle";
    int orderInLayer = 59;  // just under the star

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void Describe(qe::Describer<StarTrail>& d);

private:
    void EnsureGhosts();
    std::array<qe::Ref<qe::GameObject>, kGhosts> ghosts_;
    std::array<qe::Vec2, kGhosts> path_{};
    qe::Vec2 last_{};
    int frames_ = 0;
};

}  // namespace quillo
