#pragma once
#include <SDL.h>

#include <vector>

#include "platform/core/ref.hpp"
#include "platform/ui/graphic.hpp"

namespace qe {

class SkeletonAnimation;

// Draws the skeleton of a SkeletonAnimation on the same object inside a
// canvas, with the figure's origin at the rect's pivot. The animation
// component is kept disabled so the world pass neither draws nor advances
// it; this graphic advances it with the scaled frame time instead.
class SkeletonGraphic final : public Graphic {
public:
    float unitSize = 100;  // canvas units per skeleton unit
    Ref<SkeletonAnimation> animation;

    SkeletonGraphic() { raycastTarget = false; }
    void Awake() override;
    void Update() override;
    void Draw(UiDrawContext& ctx) override;
    static void Describe(Describer<SkeletonGraphic>& d);

private:
    std::vector<SDL_Vertex> verts_;  // reused: no allocation per frame once grown
    std::vector<int> indices_;
};

}  // namespace qe
