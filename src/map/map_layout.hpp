#pragma once
#include <span>

#include "platform/core/math.hpp"

namespace quillo {

// Where the map's nodes, gates and backgrounds sit in its scroll content, and
// which levels a star gate closes. Content units, x to the right, y up from
// the content's bottom edge.
class MapLayout {
public:
    static constexpr float kNodeSpacing = 324;  // three nodes and a bit per screen
    static constexpr float kFirstNodeX = 540;   // half a screen: level 1 can be centred
    static constexpr float kPathMidY = 860;
    static constexpr float kPathSwing = 230;     // the path winds up and down
    static constexpr float kRegionWidth = 1080;  // one background picture per region tile
    static constexpr float kGateOffset = 162;    // a gate stands half a step before its node
    static constexpr int kLevelsPerBackground = 10;

    struct Gate {
        int level;  // index of the level the gate stands in front of
        int stars;  // countStarUnlock
    };

    static qe::Vec2 NodePosition(int index);
    static qe::Vec2 GatePosition(int index);
    // Content width for the nodes plus half a screen on each side.
    static float ContentWidth(int nodes);
    // Background picture number of the map at content x: the one the level under it is played on.
    static int BackgroundAt(float x);
    // The gates in level order. A player who takes two stars of three never
    // waits at one; one who takes a star a level has to come back for more.
    static std::span<const Gate> Gates();
    // countStarUnlock of the gate before `level`, 0 when none stands there.
    static int GateStars(int level);
};

}  // namespace quillo
