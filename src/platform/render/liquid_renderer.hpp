#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/render/world_renderer.hpp"

namespace qe {

// Draws every droplet of one kind as a single smooth surface: each droplet
// adds a soft falloff to a field at reduced resolution, the field is
// thresholded and tinted on the CPU and drawn as one texture. The same path
// runs on the software and accelerated renderers, so screenshots match.
class LiquidRenderer final : public WorldRenderer {
public:
    int kind = 0;
    Color color{0.2f, 0.55f, 1.0f, 0.9f};
    float influenceRadius = 0.25f;  // world units of one droplet's falloff
    float threshold = 0.45f;        // field level of the surface
    float edgeSoftness = 0.08f;     // field range blended across the edge
    float resolutionScale = 0.5f;   // field pixels per screen pixel, at most
    // Shading down from the surface (alpha 0 leaves it out): a lighter line
    // along the top, and the colour turning towards deepColor with depth.
    Color surfaceColor{1, 1, 1, 0};
    float surfaceWidth = 0.05f;  // world units
    Color deepColor{0, 0, 0, 0};
    float deepDepth = 1.0f;  // world units to reach deepColor
    // A droplet's falloff spans at most this many field pixels: on large
    // screens the field gets coarser instead of costlier, and looks the same
    // (the thresholded edge is smoothed when the texture is scaled up).
    static constexpr float kMaxFieldRadius = 10.0f;

    void Submit(RenderQueue& queue) override;
    void OnDestroy() override;
    static void Describe(Describer<LiquidRenderer>& d);

    // Builds the RGBA field for droplet centres in screen pixels, over the
    // droplets' bounds only; exposed for tests. Returns false when nothing is
    // visible; origin is the top-left screen pixel of the field, scale its
    // field pixels per screen pixel.
    bool BuildField(const std::vector<Vec2>& centresPx, float radiusPx, Vec2 screenSize, int& outW, int& outH,
                    Vec2& origin, std::vector<uint32_t>& rgba) const;
    float FieldScale(float radiusPx) const;

private:
    SDL_Texture* texture_ = nullptr;
    int texW_ = 0, texH_ = 0;
    uint64_t generation_ = 0;
    mutable std::vector<float> field_;  // scratch of BuildField
    mutable std::vector<float> depth_;  // scratch of the shading
    std::vector<uint32_t> pixels_;
};

}  // namespace qe
