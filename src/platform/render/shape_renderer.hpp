#pragma once
#include <string>
#include <vector>

#include "platform/render/sprite.hpp"
#include "platform/render/world_renderer.hpp"

namespace qe {

enum class ShapeKind { Polygon, Circle };

// Filled and outlined polygons and circles in local space (terrain, simple art).
class ShapeRenderer final : public WorldRenderer {
  public:
    ShapeKind shape = ShapeKind::Polygon;
    std::vector<Vec2> points;  // polygon, local space
    float radius = 0.5f;       // circle
    int segments = 40;         // circle
    bool filled = true;
    Color fillColor{1, 1, 1, 1};  // tints the fill picture when there is one
    // A picture repeated across the fill (rock), tiles of fillTileSize world
    // units anchored to the world grid; 0 takes the picture's own size.
    std::string fillSprite;
    float fillTileSize = 0;
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 0;  // world units; 0 draws no outline

    // The outline in world space (circles as a polygon of `segments` sides).
    std::vector<Vec2> WorldPoints() const;

    void Submit(RenderQueue& queue) override;
    static void Describe(Describer<ShapeRenderer>& d);

  private:
    Sprite fill_;
    std::string fillName_;
    uint64_t fillGeneration_ = 0;
};

}  // namespace qe

QE_ENUM_NAMES(qe::ShapeKind, "Polygon", "Circle");
