/*
 * Collects a frame's drawing as items that point into shared vertex, index, copy and callback
 * arrays, then sorts and draws them. World points become pixels at submission, so only the small
 * items move when sorting and the arrays keep their order. Polygons, outlines and tiled fills are
 * all cut into triangles and end in Triangles, while upright quads may become rectangle copies.
 * Submitting has to be finished before the first Sort or Draw, because the queue is sorted once
 * and later items would stay at the end.
 */
#include "platform/render/render_queue.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/sdl_color.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/triangulator.hpp"

namespace qe {

bool DrawsBefore(const SortKey& a, const SortKey& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.z > b.z;
}

SDL_FRect CoveredPixels(const SDL_FRect& r) {
    const float x0 = std::floor(r.x), y0 = std::floor(r.y);
    const float x1 = std::floor(r.x + r.w), y1 = std::floor(r.y + r.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Scale and centre are read once here, so moving the camera later doesn't affect this queue.
// Without a camera the world origin is centred at 100 pixels per unit.
RenderQueue::RenderQueue(const Camera* camera, Vec2 screenSize) : camera_(camera), screen_(screenSize) {
    ppu_ = camera ? camera->PixelsPerUnit(screenSize) : 100.0f;
    centre_ = camera ? camera->transform().position().xy() : Vec2{};
}

// World y points up and screen y down. On 540x960 at 100 pixels per unit, centred on the origin,
// (1, 2) lands at (370, 280).
Vec2 RenderQueue::ToScreen(Vec2 w) const {
    return {screen_.x * 0.5f + (w.x - centre_.x) * ppu_, screen_.y * 0.5f - (w.y - centre_.y) * ppu_};
}

void RenderQueue::AddItem(SortKey key, SDL_Texture* tex, int v0, int vn, int i0, int in, int custom,
                          int copy) {
    // The sequence number is the submit position, which Sort uses to break ties.
    items_.push_back({key, uint32_t(items_.size()), tex, v0, vn, i0, in, custom, copy});
}

void RenderQueue::Triangles(SortKey key, SDL_Texture* texture, const Vec2* pts, const Vec2* uvs, int count,
                            const int* indices, int indexCount, Color color) {
    if (count <= 0 || indexCount <= 0) return;
    SDL_Color c = ToSdl(color);
    if (c.a == 0) return;
    // Indices stay relative to this item's first vertex, since Draw moves the vertex pointer on by
    // v0.
    int v0 = int(vertices_.size()), i0 = int(indices_.size());
    for (int i = 0; i < count; ++i) {
        Vec2 s = ToScreen(pts[i]);
        SDL_Vertex v;
        v.position = {s.x, s.y};
        v.color = c;
        v.tex_coord = uvs ? SDL_FPoint{uvs[i].x, uvs[i].y} : SDL_FPoint{0, 0};
        vertices_.push_back(v);
    }
    for (int i = 0; i < indexCount; ++i) {
        // One index out of range drops the whole call; both arrays are cut back so no orphaned
        // vertices or indices remain.
        if (indices[i] < 0 || indices[i] >= count) {
            vertices_.resize(size_t(v0));
            indices_.resize(size_t(i0));
            return;
        }
        indices_.push_back(indices[i]);
    }
    AddItem(key, texture, v0, count, i0, indexCount);
}

void RenderQueue::Quad(SortKey key, const AtlasRegion& region, const std::array<Vec2, 4>& corners,
                       Color color) {
    if (rectCopies_ && region.texture) {
        // Bottom left, bottom right, top right, top left on screen (y down).
        const Vec2 bl = ToScreen(corners[0]), br = ToScreen(corners[1]), tr = ToScreen(corners[2]),
                   tl = ToScreen(corners[3]);
        constexpr float kEps = 1e-3f;
        // A plain copy can neither turn nor mirror, so opposite corners must line up within a
        // thousandth of a pixel, the right side must lie to the right, and the bottom must be
        // lower on screen. Other quads take the triangle path.
        const bool upright = std::fabs(bl.y - br.y) < kEps && std::fabs(tl.y - tr.y) < kEps &&
                             std::fabs(bl.x - tl.x) < kEps && std::fabs(br.x - tr.x) < kEps && br.x > bl.x &&
                             bl.y > tl.y;
        if (upright) {
            const SDL_Color c = ToSdl(color);
            if (c.a == 0) return;
            copies_.push_back({region.rect, CoveredPixels({tl.x, tl.y, br.x - bl.x, bl.y - tl.y}), c});
            AddItem(key, region.texture, 0, 0, 0, 0, -1, int(copies_.size()) - 1);
            return;
        }
    }
    Sprite s(&region);
    float u0, v0, u1, v1;
    s.Uvs(u0, v0, u1, v1);
    // Texture v runs downwards, so the bottom corners take v1 and the top ones v0.
    const Vec2 uvs[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    const size_t first = vertices_.size();
    Triangles(key, region.texture, corners.data(), uvs, 4, idx, 6, color);
    // SDL's software renderer copies a textured quad whose corners line up
    // exactly with the axes as a plain rectangle, ignoring a quarter turn in
    // its texture coordinates (a gate pin stood up at 90 degrees came out as
    // a stretched block at some screen sizes). A hundredth of a pixel off the
    // axes keeps it on the triangle path, which maps the texture right.
    if (vertices_.size() == first + 4) {
        SDL_Vertex& v = vertices_[first];
        // Corner 0 shares its x with corner 1 after a quarter turn and with corner 3 when the quad
        // is upright or mirrored. The size check above skips this when Triangles added nothing, as
        // for a transparent colour.
        if (v.position.x == vertices_[first + 1].position.x ||
            v.position.x == vertices_[first + 3].position.x)
            v.position.x += 0.01f;
    }
}

bool RenderQueue::Quad(SortKey key, std::string_view regionName, const std::array<Vec2, 4>& corners,
                       Color color) {
    RenderSystem* rs = RenderSystem::Instance();
    const AtlasRegion* r = rs ? rs->textures().Find(regionName) : nullptr;
    if (!r) return false;
    Quad(key, *r, corners, color);
    return true;
}

// Takes pixels, not world units, and maps the whole texture onto the rectangle without going
// through ToScreen.
void RenderQueue::ScreenQuad(SortKey key, SDL_Texture* texture, const SDL_FRect& d, Color color) {
    SDL_Color c = ToSdl(color);
    int v0 = int(vertices_.size()), i0 = int(indices_.size());
    const SDL_FPoint pos[4] = {{d.x, d.y + d.h}, {d.x + d.w, d.y + d.h}, {d.x + d.w, d.y}, {d.x, d.y}};
    const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) vertices_.push_back({pos[i], c, uv[i]});
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(i);
    AddItem(key, texture, v0, 4, i0, 6);
}

namespace {
// Keeps the part of a convex polygon on the side of an axis-aligned line
// where (axis value - limit) * sign >= 0.
void ClipAxis(std::vector<Vec2>& poly, bool alongX, float limit, float sign, std::vector<Vec2>& scratch) {
    scratch.clear();
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = poly[i], b = poly[(i + 1) % n];
        const float da = ((alongX ? a.x : a.y) - limit) * sign, db = ((alongX ? b.x : b.y) - limit) * sign;
        if (da >= 0) scratch.push_back(a);
        if ((da >= 0) != (db >= 0)) {
            // The ends lie on different sides, so da - db can't be zero. Clipping an edge from x =
            // 1 to x = 5 at limit 4 with sign -1 gives da = 3, db = -1 and t = 0.75, which puts
            // the new point at x = 4.
            const float t = da / (da - db);
            scratch.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
    }
    poly.swap(scratch);
}
}  // namespace

void RenderQueue::TiledPolygon(SortKey key, const std::vector<Vec2>& pts, const AtlasRegion& region,
                               float tile, Color color) {
    std::vector<int> idx = Triangulator::Triangulate(pts);
    // Nothing to fill; this also returns before pts[0] is read.
    if (idx.empty()) return;
    Vec2 lo = pts[0], hi = pts[0];
    for (Vec2 p : pts) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    constexpr float kMaxCells = 4096;
    // Written as a negated test so a NaN tile is caught along with zero and negative ones. The
    // count is an upper estimate over the bounding box: 10 by 5 units with 1 unit tiles counts as
    // 11 * 6 = 66 cells.
    if (!(tile > 0) || ((hi.x - lo.x) / tile + 1) * ((hi.y - lo.y) / tile + 1) > kMaxCells) {
        Triangles(key, nullptr, pts.data(), nullptr, int(pts.size()), idx.data(), int(idx.size()), color);
        return;
    }
    Sprite s(&region);
    float u0, v0, u1, v1;
    s.Uvs(u0, v0, u1, v1);
    // Half a texel in, so filtering never reaches the neighbouring region.
    const float hu = 0.5f / float(std::max(1, region.textureWidth)),
                hv = 0.5f / float(std::max(1, region.textureHeight));
    u0 += hu, u1 -= hu, v0 += hv, v1 -= hv;

    std::vector<Vec2> world, uvs, poly, scratch;
    std::vector<int> tris;
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        const Vec2 a = pts[size_t(idx[t])], b = pts[size_t(idx[t + 1])], c = pts[size_t(idx[t + 2])];
        // Floor and not truncation, so the grid stays even across the origin: x = -0.5 with a tile
        // of 1 belongs to cell -1, not 0.
        const int x0 = int(std::floor(std::min({a.x, b.x, c.x}) / tile)),
                  x1 = int(std::floor(std::max({a.x, b.x, c.x}) / tile));
        const int y0 = int(std::floor(std::min({a.y, b.y, c.y}) / tile)),
                  y1 = int(std::floor(std::max({a.y, b.y, c.y}) / tile));
        for (int cy = y0; cy <= y1; ++cy) {
            for (int cx = x0; cx <= x1; ++cx) {
                const float left = float(cx) * tile, bottom = float(cy) * tile;
                poly = {a, b, c};
                // Cuts the triangle to the cell's left, right, bottom and top sides in turn. Fewer
                // than three points means the cell misses the triangle, and the remaining cuts are
                // skipped.
                ClipAxis(poly, true, left, 1, scratch);
                if (poly.size() >= 3) ClipAxis(poly, true, left + tile, -1, scratch);
                if (poly.size() >= 3) ClipAxis(poly, false, bottom, 1, scratch);
                if (poly.size() >= 3) ClipAxis(poly, false, bottom + tile, -1, scratch);
                if (poly.size() < 3) continue;
                // Cells don't share vertices: a point on a common border needs the region's right
                // edge in one cell and its left edge in the next.
                const int base = int(world.size());
                for (Vec2 p : poly) {
                    // Clamped because rounding in the cuts can put a point slightly outside its
                    // cell, and so outside the region.
                    const float fx = std::clamp((p.x - left) / tile, 0.0f, 1.0f);
                    const float fy = std::clamp((p.y - bottom) / tile, 0.0f, 1.0f);
                    world.push_back(p);
                    uvs.push_back({u0 + fx * (u1 - u0), v1 - fy * (v1 - v0)});
                }
                // A triangle cut by straight lines stays convex, so a fan from its first point
                // fills it.
                for (int i = 1; i + 1 < int(poly.size()); ++i)
                    tris.insert(tris.end(), {base, base + i, base + i + 1});
            }
        }
    }
    if (!tris.empty())
        Triangles(key, region.texture, world.data(), uvs.data(), int(world.size()), tris.data(),
                  int(tris.size()), color);
}

void RenderQueue::Polygon(SortKey key, const std::vector<Vec2>& pts, Color color) {
    std::vector<int> idx = Triangulator::Triangulate(pts);
    if (idx.empty()) return;
    Triangles(key, nullptr, pts.data(), nullptr, int(pts.size()), idx.data(), int(idx.size()), color);
}

void RenderQueue::Outline(SortKey key, const std::vector<Vec2>& pts, float width, Color color, bool closed) {
    const size_t n = pts.size();
    if (n < 2 || width <= 0) return;
    std::vector<Vec2> quadPts;
    std::vector<int> idx;
    const float h = width * 0.5f;
    // A closed outline has one more edge, from the last point back to the first.
    const size_t edges = closed ? n : n - 1;
    for (size_t i = 0; i < edges; ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % n];
        Vec2 dir = (b - a).Normalized();
        if (dir.LengthSq() == 0) continue;
        // Extend each edge by half the width so corners close without joins.
        a -= dir * h;
        b += dir * h;
        // The normal carries half the width. For an edge from (0, 0) to (4, 0) of width 2 the ends
        // move to x = -1 and x = 5 and the quad spans y from -1 to 1.
        Vec2 nrm{-dir.y * h, dir.x * h};
        int base = int(quadPts.size());
        quadPts.insert(quadPts.end(), {a - nrm, b - nrm, b + nrm, a + nrm});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    Triangles(key, nullptr, quadPts.data(), nullptr, int(quadPts.size()), idx.data(), int(idx.size()), color);
}

// The callback runs at this key's place in Draw, so whatever it refers to has to live until then.
void RenderQueue::Custom(SortKey key, std::function<void(SDL_Renderer*)> draw) {
    customs_.push_back(std::move(draw));
    AddItem(key, nullptr, 0, 0, 0, 0, int(customs_.size()) - 1);
}

void RenderQueue::Sort() {
    if (sorted_) return;
    sorted_ = true;
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        // Items equal in both directions fall back to submit order.
        if (DrawsBefore(a.key, b.key)) return true;
        if (DrawsBefore(b.key, a.key)) return false;
        return a.seq < b.seq;
    });
}

void RenderQueue::Draw(SDL_Renderer* renderer) {
    Sort();
    for (const Item& it : items_) {
        if (it.custom >= 0) {
            if (customs_[size_t(it.custom)]) customs_[size_t(it.custom)](renderer);
            continue;
        }
        if (it.copy >= 0) {
            const Copy& c = copies_[size_t(it.copy)];
            SDL_SetTextureColorMod(it.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(it.texture, c.color.a);
            SDL_RenderCopyF(renderer, it.texture, &c.src, &c.dst);
            // The modulation belongs to the texture, which other items may share, so it goes back
            // to neutral after each copy.
            SDL_SetTextureColorMod(it.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(it.texture, 255);
            continue;
        }
        SDL_RenderGeometry(renderer, it.texture, vertices_.data() + it.v0, it.vn, indices_.data() + it.i0,
                           it.in);
    }
}

}  // namespace qe
