#include "platform/render/render_queue.hpp"

#include <algorithm>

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

RenderQueue::RenderQueue(const Camera* camera, Vec2 screenSize) : camera_(camera), screen_(screenSize) {
    ppu_ = camera ? camera->PixelsPerUnit(screenSize) : 100.0f;
    centre_ = camera ? camera->transform().position().xy() : Vec2{};
}

Vec2 RenderQueue::ToScreen(Vec2 w) const {
    return {screen_.x * 0.5f + (w.x - centre_.x) * ppu_, screen_.y * 0.5f - (w.y - centre_.y) * ppu_};
}

void RenderQueue::AddItem(SortKey key, SDL_Texture* tex, int v0, int vn, int i0, int in, int custom) {
    items_.push_back({key, uint32_t(items_.size()), tex, v0, vn, i0, in, custom});
}

void RenderQueue::Triangles(SortKey key, SDL_Texture* texture, const Vec2* pts, const Vec2* uvs, int count,
                            const int* indices, int indexCount, Color color) {
    if (count <= 0 || indexCount <= 0) return;
    SDL_Color c = ToSdl(color);
    if (c.a == 0) return;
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
    Sprite s(&region);
    float u0, v0, u1, v1;
    s.Uvs(u0, v0, u1, v1);
    const Vec2 uvs[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    Triangles(key, region.texture, corners.data(), uvs, 4, idx, 6, color);
}

bool RenderQueue::Quad(SortKey key, std::string_view regionName, const std::array<Vec2, 4>& corners,
                       Color color) {
    RenderSystem* rs = RenderSystem::Instance();
    const AtlasRegion* r = rs ? rs->textures().Find(regionName) : nullptr;
    if (!r) return false;
    Quad(key, *r, corners, color);
    return true;
}

void RenderQueue::ScreenQuad(SortKey key, SDL_Texture* texture, const SDL_FRect& d, Color color) {
    SDL_Color c = ToSdl(color);
    int v0 = int(vertices_.size()), i0 = int(indices_.size());
    const SDL_FPoint pos[4] = {{d.x, d.y + d.h}, {d.x + d.w, d.y + d.h}, {d.x + d.w, d.y}, {d.x, d.y}};
    const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) vertices_.push_back({pos[i], c, uv[i]});
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(i);
    AddItem(key, texture, v0, 4, i0, 6);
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
    const size_t edges = closed ? n : n - 1;
    for (size_t i = 0; i < edges; ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % n];
        Vec2 dir = (b - a).Normalized();
        if (dir.LengthSq() == 0) continue;
        // Extend each edge by half the width so corners close without joins.
        a -= dir * h;
        b += dir * h;
        Vec2 nrm{-dir.y * h, dir.x * h};
        int base = int(quadPts.size());
        quadPts.insert(quadPts.end(), {a - nrm, b - nrm, b + nrm, a + nrm});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    Triangles(key, nullptr, quadPts.data(), nullptr, int(quadPts.size()), idx.data(), int(idx.size()), color);
}

void RenderQueue::Custom(SortKey key, std::function<void(SDL_Renderer*)> draw) {
    customs_.push_back(std::move(draw));
    AddItem(key, nullptr, 0, 0, 0, 0, int(customs_.size()) - 1);
}

void RenderQueue::Draw(SDL_Renderer* renderer) {
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (DrawsBefore(a.key, b.key)) return true;
        if (DrawsBefore(b.key, a.key)) return false;
        return a.seq < b.seq;
    });
    for (const Item& it : items_) {
        if (it.custom >= 0) {
            if (customs_[size_t(it.custom)]) customs_[size_t(it.custom)](renderer);
            continue;
        }
        SDL_RenderGeometry(renderer, it.texture, vertices_.data() + it.v0, it.vn, indices_.data() + it.i0,
                           it.in);
    }
}

}  // namespace qe
