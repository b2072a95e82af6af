/*
 * Resolves names to atlas regions and converts their pixel rectangles to texture coordinates. A
 * sprite borrows the library's region pointer and does not own it.
 */
#include "platform/render/sprite.hpp"

#include "platform/render/render_system.hpp"

namespace qe {

Sprite Sprite::Named(std::string_view name) {
    RenderSystem* rs = RenderSystem::Instance();
    if (!rs || name.empty()) return {};
    return Sprite(rs->textures().Find(name));
}

void Sprite::Uvs(float& u0, float& v0, float& u1, float& v1) const {
    if (!region) {
        u0 = v0 = 0;
        u1 = v1 = 1;
        return;
    }
    // A rect at x 256, width 128, on a 512-pixel-wide texture gives u from 0.5 to 0.75.
    const float tw = float(region->textureWidth), th = float(region->textureHeight);
    u0 = region->rect.x / tw;
    v0 = region->rect.y / th;
    u1 = (region->rect.x + region->rect.w) / tw;
    v1 = (region->rect.y + region->rect.h) / th;
}

}  // namespace qe
