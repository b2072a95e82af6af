#pragma once
#include "platform/ui/graphic.hpp"

namespace qe {
class SkeletonAnimation;
}

namespace quillo {

// Draws the skeletal figure on the same object inside its UI rectangle, so
// shop rows and the skin screens show the characters animated over panels.
// The figure's own component is kept disabled (the world pass would draw it
// behind the canvas); this graphic advances its animation instead. The
// skeleton's origin (between the feet) sits at the rectangle's bottom middle,
// scaled so `height` skeleton units fill the rectangle's height.
class UiFigure final : public qe::Graphic {
public:
    float height = 1.25f;
    bool faceRight = false;

    UiFigure() { raycastTarget = false; }
    qe::SkeletonAnimation* figure() const;

    void Awake() override;
    void Update() override;
    void Draw(qe::UiDrawContext& ctx) override;
    static void Describe(qe::Describer<UiFigure>& d);
};

}  // namespace quillo
