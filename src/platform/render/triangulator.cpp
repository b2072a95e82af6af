/*
 * Cuts a simple polygon into triangles by clipping ears: a convex corner whose triangle holds no
 * other remaining vertex is emitted and removed, until three vertices are left. The signed area
 * decides the walking order first, because the cross product tests take counter-clockwise input.
 * Results are indices into the caller's points.
 */
#include "platform/render/triangulator.hpp"

namespace qe {

// Shoelace sum, positive for counter-clockwise order: (0,0), (1,0), (1,1) adds 0 + 1 + 0 and
// returns 0.5.
float Triangulator::SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vec2& u = p[i];
        const Vec2& v = p[(i + 1) % n];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

namespace {
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}
bool Inside(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Edges count as inside, so a vertex touching an ear blocks it.
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}
}  // namespace

std::vector<int> Triangulator::Triangulate(const std::vector<Vec2>& pts) {
    std::vector<int> out;
    const int n = int(pts.size());
    if (n < 3) return out;
    std::vector<int> v(static_cast<size_t>(n));
    // Work counter-clockwise.
    bool ccw = SignedArea(pts) > 0;
    for (int i = 0; i < n; ++i) v[size_t(i)] = ccw ? i : n - 1 - i;
    int guard = 0;
    // Every pass removes one vertex, by clipping or by dropping, so the loop ends after n - 3
    // passes.
    while (v.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        const int m = int(v.size());
        for (int i = 0; i < m; ++i) {
            int ia = v[size_t((i + m - 1) % m)], ib = v[size_t(i)], ic = v[size_t((i + 1) % m)];
            Vec2 a = pts[size_t(ia)], b = pts[size_t(ib)], c = pts[size_t(ic)];
            if (Cross(a, b, c) <= 1e-9f) continue;  // reflex or degenerate
            bool empty = true;
            for (int k = 0; k < m && empty; ++k) {
                int ik = v[size_t(k)];
                if (ik == ia || ik == ib || ik == ic) continue;
                if (Inside(pts[size_t(ik)], a, b, c)) empty = false;
            }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            v.erase(v.begin() + i);
            clipped = true;
            break;
        }
        if (!clipped) {
            // Self-touching or collinear leftovers: drop a degenerate vertex and go on.
            v.erase(v.begin());
        }
    }
    if (v.size() == 3) out.insert(out.end(), {v[0], v[1], v[2]});
    return out;
}

}  // namespace qe
