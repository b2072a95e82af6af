#pragma once
#include <string_view>

#include "platform/core/math.hpp"
#include "platform/render/texture_library.hpp"

namespace qe {

// A texture region drawn at a size of pixels / pixelsPerUnit world units
// around its pivot (0..1 from the bottom left).
class Sprite {
  public:
    Sprite() = default;
    explicit Sprite(const AtlasRegion* r)
        : region(r), pixelsPerUnit(r ? r->pixelsPerUnit : 100.0f), pivot(r ? r->pivot : Vec2{0.5f, 0.5f}) {}

    // Looks the region up in the running render system; empty when missing.
    static Sprite Named(std::string_view name);

    bool valid() const { return region && region->texture; }
    Vec2 pixelSize() const { return region ? Vec2{float(region->rect.w), float(region->rect.h)} : Vec2{}; }
    Vec2 worldSize() const { return pixelSize() / (pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f); }
    // Texture coordinates: u0, v0 (top left), u1, v1.
    void Uvs(float& u0, float& v0, float& u1, float& v1) const;

    const AtlasRegion* region = nullptr;
    float pixelsPerUnit = 100.0f;
    Vec2 pivot{0.5f, 0.5f};
};

}  // namespace qe
