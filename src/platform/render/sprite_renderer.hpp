#pragma once
#include <cstdint>
#include <string>

#include "platform/render/sprite.hpp"
#include "platform/render/world_renderer.hpp"

namespace qe {

// Draws a named sprite at its transform (position, rotation, scale).
class SpriteRenderer final : public WorldRenderer {
  public:
    std::string sprite;
    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;

    void SetSprite(std::string name) { sprite = std::move(name); }
    // The resolved sprite, or an invalid one when the name is unknown.
    const Sprite& CurrentSprite();
    // World-space corners (bottom left, bottom right, top right, top left).
    bool WorldCorners(std::array<Vec2, 4>& out);

    void Submit(RenderQueue& queue) override;
    static void Describe(Describer<SpriteRenderer>& d);

  private:
    Sprite cached_;
    std::string cachedName_;
    uint64_t cachedGeneration_ = 0;
};

}  // namespace qe
