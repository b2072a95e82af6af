/*
 * Turns a route's markers into a flat polyline and finds points on it by distance travelled, so
 * longer segments take a larger share of t.
 */
#include "characters/route_points.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"

namespace quillo {

std::vector<qe::Vec3> RoutePoints::Of(const PathItemFly& route) {
    std::vector<qe::Vec3> pts;
    for (const auto& p : route.Paths)
        if (const qe::GameObject* g = p.Get()) {
            const qe::Vec3 l = g->transform().localPosition();
            pts.push_back({l.x, l.y, 0});
        }
    return pts;
}

float RoutePoints::Length(const std::vector<qe::Vec3>& pts) {
    float sum = 0;
    for (size_t k = 1; k < pts.size(); ++k)
        sum += std::hypot(pts[k].x - pts[k - 1].x, pts[k].y - pts[k - 1].y);
    return sum;
}

qe::Vec3 RoutePoints::Along(const std::vector<qe::Vec3>& pts, float t) {
    if (pts.empty()) return {};
    if (pts.size() == 1) return pts.front();
    // For (0,0), (3,0), (3,1) the length is 4: t = 0.5 wants 2 and gives (2,0).
    float want = std::clamp(t, 0.0f, 1.0f) * Length(pts);
    for (size_t i = 1; i < pts.size(); ++i) {
        const float seg = std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
        // Coincident points make a zero segment, which must not become a divisor.
        if (want <= seg && seg > 0) {
            const float f = want / seg;
            return {pts[i - 1].x + (pts[i].x - pts[i - 1].x) * f,
                    pts[i - 1].y + (pts[i].y - pts[i - 1].y) * f, 0};
        }
        want -= seg;
    }
    // Reached when rounding leaves a small remainder after the last segment.
    return pts.back();
}

}  // namespace quillo
