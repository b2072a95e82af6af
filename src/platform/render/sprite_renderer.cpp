/*
 * Resolves a sprite name to a cached region and submits it as one world-space quad. Submit goes
 * through WorldCorners, which refreshes the cache through CurrentSprite, so the region it then
 * reads is current.
 */
#include "platform/render/sprite_renderer.hpp"

#include "platform/core/game_object.hpp"
#include "platform/render/render_system.hpp"

namespace qe {

QE_REGISTER_COMPONENT(SpriteRenderer, "SpriteRenderer");

void SpriteRenderer::Describe(Describer<SpriteRenderer>& d) {
    d.Base("WorldRenderer");
    d.Field("sprite", &SpriteRenderer::sprite);
    d.Field("color", &SpriteRenderer::color);
    d.Field("flipX", &SpriteRenderer::flipX);
    d.Field("flipY", &SpriteRenderer::flipY);
}

const Sprite& SpriteRenderer::CurrentSprite() {
    RenderSystem* rs = RenderSystem::Instance();
    uint64_t gen = rs ? rs->generation() : 0;
    // An unresolved sprite is looked up again once the library has its name, so a picture loaded
    // later still appears.
    if (cachedName_ != sprite || cachedGeneration_ != gen ||
        (!cached_.valid() && gen != 0 && rs->textures().Has(sprite))) {
        cachedName_ = sprite;
        cachedGeneration_ = gen;
        cached_ = Sprite::Named(sprite);
    }
    return cached_;
}

bool SpriteRenderer::WorldCorners(std::array<Vec2, 4>& out) {
    const Sprite& s = CurrentSprite();
    if (!s.valid()) return false;
    Vec2 size = s.worldSize();
    // The pivot lands on the local origin. At width 2 and pivot.x 0.25, x runs from -0.5 to 1.5;
    // flipX makes that 0.5 to -1.5, and the unchanged corner order mirrors the picture.
    float x0 = -s.pivot.x * size.x, y0 = -s.pivot.y * size.y;
    float x1 = x0 + size.x, y1 = y0 + size.y;
    // Flipping mirrors about the pivot, which sits at the transform's origin.
    if (flipX) {
        x0 = -x0;
        x1 = -x1;
    }
    if (flipY) {
        y0 = -y0;
        y1 = -y1;
    }
    Pose2D pose = transform().WorldPose();
    out = {pose.Apply({x0, y0}), pose.Apply({x1, y0}), pose.Apply({x1, y1}), pose.Apply({x0, y1})};
    return true;
}

void SpriteRenderer::Submit(RenderQueue& queue) {
    std::array<Vec2, 4> corners;
    if (!WorldCorners(corners)) return;
    queue.Quad(Key(), *cached_.region, corners, color);
}

}  // namespace qe
