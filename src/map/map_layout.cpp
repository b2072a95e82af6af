#include "map/map_layout.hpp"

#include <array>
#include <cmath>

#include "progress/keysave.hpp"

namespace quillo {

namespace {
// Gate before level index -> stars asked. The first gate comes early, to teach
// it, and asks 1.5 stars a level; the later ones ask two stars for each level
// since the previous gate, and spending the stars at a gate starts the count
// again, so the price stays within what a careful player earned on the way.
constexpr std::array<MapLayout::Gate, 13> kGates{{
    {8, 12},   // levels 1-8: up to 24 stars
    {20, 24},  // levels 9-20: up to 36
    {40, 40},  // then 20 levels, up to 60 stars, between gates
    {60, 40},
    {80, 40},
    {100, 40},
    {120, 40},
    {140, 40},
    {160, 40},
    {180, 40},
    {200, 40},
    {220, 40},
    {240, 40},
}};
}  // namespace

qe::Vec2 MapLayout::NodePosition(int index) {
    // Two nodes up, two down: a gentle zig-zag that reads as a path.
    const float phase = float(index) * 0.5f * qe::kPi;
    return {kFirstNodeX + float(index) * kNodeSpacing, kPathMidY + kPathSwing * std::sin(phase)};
}

qe::Vec2 MapLayout::GatePosition(int index) {
    const qe::Vec2 a = NodePosition(index - 1), b = NodePosition(index);
    return {b.x - kGateOffset, (a.y + b.y) * 0.5f};
}

float MapLayout::ContentWidth(int nodes) {
    const float w = kFirstNodeX * 2 + float(nodes > 0 ? nodes - 1 : 0) * kNodeSpacing;
    return std::ceil(w / kRegionWidth) * kRegionWidth;
}

int MapLayout::BackgroundAt(float x) {
    int level = int(std::floor((x - kFirstNodeX + kNodeSpacing * 0.5f) / kNodeSpacing));
    if (level < 0) level = 0;
    if (level >= Keysave::totalLevel) level = Keysave::totalLevel - 1;
    return (level % 160) / kLevelsPerBackground;
}

std::span<const MapLayout::Gate> MapLayout::Gates() {
    return kGates;
}

int MapLayout::GateStars(int level) {
    for (const Gate& g : kGates)
        if (g.level == level) return g.stars;
    return 0;
}

}  // namespace quillo
