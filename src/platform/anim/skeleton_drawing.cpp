/*
 * Registers one draw source that queues the quads of the active, enabled skeleton figures, sorted
 * by layer rank, sortingOrder and z.
 */
#include "platform/anim/skeleton_drawing.hpp"

#include <vector>

#include "platform/anim/skeleton_animation.hpp"
#include "platform/core/world.hpp"
#include "platform/render/render_queue.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/sorting_layer.hpp"

namespace qe {

void SkeletonDrawing::Install(RenderSystem& render) {
    render.AddWorldDrawSource([quads = std::vector<SkeletonQuad>()](RenderQueue& q) mutable {
        const int layer = SortingLayer::RankOf("Default");
        for (SkeletonAnimation* figure : FindObjectsOfType<SkeletonAnimation>()) {
            if (!figure->isActiveAndEnabled()) continue;
            // The vector lives in the closure, so its storage is reused; clearing keeps one
            // figure's quads out of the next one's key.
            quads.clear();
            figure->CollectQuads(quads);
            SortKey key{layer, figure->sortingOrder, figure->transform().position().z};
            for (const auto& quad : quads) q.Quad(key, quad.region, quad.corners, quad.color);
        }
    });
}

}  // namespace qe
