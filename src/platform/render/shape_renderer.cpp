/*
 * Turns a shape component into queue entries: WorldPoints moves the local outline through the
 * object's pose, then Submit queues a tiled or plain fill and the outline, both under one sort
 * key. The fill picture is looked up again only when its name or the renderer's generation
 * changes.
 */
#include "platform/render/shape_renderer.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/render/render_system.hpp"

namespace qe {

QE_REGISTER_COMPONENT(ShapeRenderer, "ShapeRenderer");

void ShapeRenderer::Describe(Describer<ShapeRenderer>& d) {
    d.Base("WorldRenderer");
    d.Field("shape", &ShapeRenderer::shape);
    d.Field("points", &ShapeRenderer::points);
    d.Field("radius", &ShapeRenderer::radius);
    d.Field("segments", &ShapeRenderer::segments);
    d.Field("filled", &ShapeRenderer::filled);
    d.Field("fillColor", &ShapeRenderer::fillColor);
    d.Field("fillSprite", &ShapeRenderer::fillSprite);
    d.Field("fillTileSize", &ShapeRenderer::fillTileSize);
    d.Field("outlineColor", &ShapeRenderer::outlineColor);
    d.Field("outlineWidth", &ShapeRenderer::outlineWidth);
}

std::vector<Vec2> ShapeRenderer::WorldPoints() const {
    Pose2D pose = transform().WorldPose();
    std::vector<Vec2> out;
    if (shape == ShapeKind::Circle) {
        // Fewer than three sides would enclose nothing, and the upper limit bounds the work. With
        // 4 segments and radius 1 the points fall at 0, 90, 180 and 270 degrees.
        int n = std::clamp(segments, 3, 256);
        out.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            float a = 2.0f * kPi * float(i) / float(n);
            out.push_back(pose.Apply({std::cos(a) * radius, std::sin(a) * radius}));
        }
    } else {
        out.reserve(points.size());
        for (Vec2 p : points) out.push_back(pose.Apply(p));
    }
    return out;
}

void ShapeRenderer::Submit(RenderQueue& queue) {
    std::vector<Vec2> pts = WorldPoints();
    if (pts.size() < 3) return;
    SortKey key = Key();
    if (filled && !fillSprite.empty()) {
        RenderSystem* rs = RenderSystem::Instance();
        const uint64_t gen = rs ? rs->generation() : 0;
        // A new renderer brings new textures, so a region pointer held from the old one would be
        // stale. Without a render system the generation is 0.
        if (fillName_ != fillSprite || fillGeneration_ != gen) {
            fillName_ = fillSprite;
            fillGeneration_ = gen;
            fill_ = Sprite::Named(fillSprite);
        }
    }
    // A picture that did not resolve falls back to the plain colour fill.
    const bool tiled = filled && !fillSprite.empty() && fill_.valid();
    if (tiled)
        queue.TiledPolygon(key, pts, *fill_.region, fillTileSize > 0 ? fillTileSize : fill_.worldSize().x,
                           fillColor);
    else if (filled)
        queue.Polygon(key, pts, fillColor);
    if (outlineWidth > 0) queue.Outline(key, pts, outlineWidth, outlineColor);
}

}  // namespace qe
