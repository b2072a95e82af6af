#pragma once
#include <vector>

#include "elements/path_item_fly.hpp"
#include "platform/core/math.hpp"

namespace quillo {

// A carrier's route as points in its moving part's parent space, walked at
// constant speed along straight lines.
class RoutePoints final {
public:
    // The local positions of the route's markers, z dropped; missing markers are skipped.
    static std::vector<qe::Vec3> Of(const PathItemFly& route);
    // Sum of the segments' lengths.
    static float Length(const std::vector<qe::Vec3>& pts);
    // The point a fraction t (0..1) of the way along.
    static qe::Vec3 Along(const std::vector<qe::Vec3>& pts, float t);
};

}  // namespace quillo
