/*
 * Keeps one shared list of world renderers, which OnEnable appends to and OnDisable erases from,
 * and builds each one's sort key from layer rank, order in layer and z position, in that order.
 */
#include "platform/render/world_renderer.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"

namespace qe {

QE_REGISTER_COMPONENT(WorldRenderer, "WorldRenderer");

void WorldRenderer::Describe(Describer<WorldRenderer>& d) {
    d.Field("sortingLayer", &WorldRenderer::sortingLayer);
    d.Field("orderInLayer", &WorldRenderer::orderInLayer);
}

std::vector<WorldRenderer*>& WorldRenderer::List() {
    static std::vector<WorldRenderer*> list;
    return list;
}

SortKey WorldRenderer::Key() const {
    return {sortingLayer.Rank(), orderInLayer, transform().position().z};
}

void WorldRenderer::OnEnable() {
    List().push_back(this);
}
void WorldRenderer::OnDisable() {
    std::erase(List(), this);
}

}  // namespace qe
