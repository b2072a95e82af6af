#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/render/liquid_renderer.hpp"

namespace qe {
namespace {

// On a large screen the field gets coarser, not costlier; the surface must
// stay where it is: a lone droplet's edge (the threshold level of its
// falloff) lies at the same screen distance at every screen size, within one
// field pixel.
TEST(LiquidField, TheSurfaceEdgeStaysPutAtEveryResolution) {
    World::Get().Reset();
    auto* lr = GameObject::Create("water")->AddComponent<LiquidRenderer>();
    lr->threshold = 0.45f;
    lr->edgeSoftness = 0.0f;  // a hard edge, to measure it
    for (float radiusPx : {12.0f, 24.0f, 48.0f, 96.0f}) {
        SCOPED_TRACE(radiusPx);
        const Vec2 screen{2000, 2000}, centre{1000.3f, 1000.7f};
        int w = 0, h = 0;
        Vec2 origin;
        std::vector<uint32_t> rgba;
        ASSERT_TRUE(lr->BuildField({centre}, radiusPx, screen, w, h, origin, rgba));
        const float scale = lr->FieldScale(radiusPx);
        EXPECT_LE(radiusPx * scale, LiquidRenderer::kMaxFieldRadius + 1e-3f) << "bounded work per droplet";
        // Field pixels along the row through the centre that are inside the surface.
        const int row = int((centre.y - origin.y) * scale);
        int inside = 0;
        for (int x = 0; x < w; ++x) inside += (rgba[size_t(row) * size_t(w) + size_t(x)] >> 24) > 0;
        const float want = 2 * radiusPx * std::sqrt(1 - std::sqrt(lr->threshold));
        EXPECT_NEAR(float(inside) / scale, want, 1.5f / scale);
    }
    World::Get().Reset();
}

}  // namespace
}  // namespace qe
