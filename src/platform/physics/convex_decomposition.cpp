/*
 * Splits a simple polygon outline into convex pieces with a capped vertex count. Callers run
 * CleanPolygon first to drop near-duplicate and collinear points. DecomposeConvex then refuses
 * crossing outlines, makes the winding counter-clockwise, clips triangles off and joins them again
 * while the result stays convex. The corner tests depend on that winding, and an empty result
 * means no decomposition was found.
 */
#include "platform/physics/convex_decomposition.hpp"

#include <algorithm>

namespace qe {

namespace {
// Twice the signed area of triangle o, a, b, positive for a counter-clockwise turn: (0,0), (1,0),
// (0,1) gives 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Needs a counter-clockwise triangle; points on its border count as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    float d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
    // Only proper crossings count: a zero means an end point lies on the other segment's line, so
    // mere touching is not reported.
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

bool SelfIntersects(const std::vector<Vec2>& poly) {
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (SegmentsCross(poly[i], poly[(i + 1) % n], poly[j], poly[(j + 1) % n])) return true;
        }
    return false;
}

// Joins two convex pieces along a shared edge, or returns empty.
std::vector<Vec2> Merge(const std::vector<Vec2>& p, const std::vector<Vec2>& q) {
    const size_t n = p.size(), m = q.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = p[i], b = p[(i + 1) % n];
        for (size_t j = 0; j < m; ++j) {
            // Pieces wind the same way, so a shared edge runs backwards in the other one. Exact
            // comparison works because clipping copies vertices unchanged. Two triangles of a
            // square give 3 + 3 - 2 = 4 points.
            if (!(q[j] == b && q[(j + 1) % m] == a)) continue;
            std::vector<Vec2> out;
            out.reserve(n + m - 2);
            for (size_t k = 0; k < n; ++k) out.push_back(p[(i + 1 + k) % n]);  // b ... a
            for (size_t k = 2; k < m; ++k) out.push_back(q[(j + k) % m]);     // after a in q, up to before b
            return out;
        }
    }
    return {};
}
}  // namespace

// Shoelace sum, positive for counter-clockwise outlines and negative for clockwise ones.
float PolygonArea(const std::vector<Vec2>& poly) {
    float a = 0;
    for (size_t i = 0, n = poly.size(); i < n; ++i) {
        Vec2 p = poly[i], q = poly[(i + 1) % n];
        a += p.x * q.y - q.x * p.y;
    }
    return a * 0.5f;
}

bool IsConvex(const std::vector<Vec2>& poly) {
    const size_t n = poly.size();
    if (n < 3) return false;
    // The small tolerance accepts flat corners; a clockwise outline fails.
    for (size_t i = 0; i < n; ++i)
        if (Cross(poly[i], poly[(i + 1) % n], poly[(i + 2) % n]) < -1e-7f) return false;
    return true;
}

std::vector<Vec2> CleanPolygon(const std::vector<Vec2>& poly, float minDist) {
    std::vector<Vec2> out;
    for (Vec2 p : poly)
        if (out.empty() || Vec2::Distance(out.back(), p) >= minDist) out.push_back(p);
    while (out.size() > 1 && Vec2::Distance(out.front(), out.back()) < minDist) out.pop_back();
    // Removing a point changes the corners at its neighbours, so the scan starts over after each
    // removal.
    bool changed = true;
    while (changed && out.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < out.size(); ++i) {
            size_t n = out.size();
            Vec2 a = out[(i + n - 1) % n], b = out[i], c = out[(i + 1) % n];
            if (std::fabs(Cross(a, b, c)) < 1e-7f) {
                out.erase(out.begin() + long(i));
                changed = true;
                break;
            }
        }
    }
    return out;
}

std::vector<std::vector<Vec2>> DecomposeConvex(const std::vector<Vec2>& input, int maxVertices) {
    std::vector<Vec2> poly = input;
    if (poly.size() < 3 || SelfIntersects(poly)) return {};
    if (PolygonArea(poly) < 0) std::reverse(poly.begin(), poly.end());
    // A convex outline with too many vertices still goes on to be cut up.
    if (IsConvex(poly) && int(poly.size()) <= maxVertices) return {poly};

    // Ear clipping.
    std::vector<std::vector<Vec2>> pieces;
    std::vector<Vec2> rest = poly;
    // Each pass removes one vertex or returns, so the guard is only a backstop.
    int guard = int(rest.size()) * int(rest.size()) + 8;
    while (rest.size() > 3 && guard-- > 0) {
        const size_t n = rest.size();
        bool clipped = false;
        for (size_t i = 0; i < n; ++i) {
            Vec2 a = rest[(i + n - 1) % n], b = rest[i], c = rest[(i + 1) % n];
            if (Cross(a, b, c) <= 1e-9f) continue;  // reflex or flat corner
            bool empty = true;
            for (size_t k = 0; k < n && empty; ++k) {
                Vec2 p = rest[k];
                // Compared by position, so another vertex at the same place as a corner does not
                // block the ear.
                if (p == a || p == b || p == c) continue;
                if (InTriangle(p, a, b, c)) empty = false;
            }
            if (!empty) continue;
            pieces.push_back({a, b, c});
            rest.erase(rest.begin() + long(i));
            clipped = true;
            break;
        }
        if (!clipped) return {};  // self-intersecting outline
    }
    if (rest.size() == 3 && Cross(rest[0], rest[1], rest[2]) > 0) pieces.push_back(rest);

    // Merge neighbours while the result stays convex and small enough.
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < pieces.size() && !merged; ++i)
            for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                // Joining drops the two duplicated edge ends: with a limit of 8, two five-point
                // pieces just fit.
                if (int(pieces[i].size() + pieces[j].size()) - 2 > maxVertices) continue;
                auto m = Merge(pieces[i], pieces[j]);
                if (m.empty() || !IsConvex(m)) continue;
                pieces[i] = std::move(m);
                pieces.erase(pieces.begin() + long(j));
                // Ends both loops, since the erase shifted the indices, and the search restarts
                // from the first pair.
                merged = true;
            }
    }
    return pieces;
}

}  // namespace qe
