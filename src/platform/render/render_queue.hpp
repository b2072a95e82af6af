#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"

namespace qe {

class Camera;
struct AtlasRegion;

// Draw order of world items: sorting layer rank, then order in layer, then
// depth (a larger z is farther away and draws first). Ties keep submit order.
struct SortKey {
    int layer = 0;
    int order = 0;
    float z = 0;
};
bool DrawsBefore(const SortKey& a, const SortKey& b);

// The whole pixels the software rasteriser fills for geometry covering r
// (from the pixel holding its top left up to the one holding its bottom right,
// exclusive), so a rectangle copy covers the same pixels.
SDL_FRect CoveredPixels(const SDL_FRect& r);

// One frame's world geometry, converted to screen space as it is submitted,
// sorted once and drawn with SDL_RenderGeometry; quads that land on screen as
// upright, unflipped rectangles are copied with SDL_RenderCopyF, which the
// software renderer does far faster for the same pixels.
class RenderQueue {
public:
    RenderQueue(const Camera* camera, Vec2 screenSize);

    Vec2 ToScreen(Vec2 world) const;
    float PixelsPerUnit() const { return ppu_; }
    const Camera* camera() const { return camera_; }
    Vec2 screenSize() const { return screen_; }

    // Textured triangles in world space; uvs may be empty for untextured geometry.
    void Triangles(SortKey key, SDL_Texture* texture, const Vec2* worldPoints, const Vec2* uvs, int count,
                   const int* indices, int indexCount, Color color);
    // Corners in world space: bottom left, bottom right, top right, top left.
    void Quad(SortKey key, const AtlasRegion& region, const std::array<Vec2, 4>& corners, Color color);
    // False (and nothing drawn) when the region is unknown.
    bool Quad(SortKey key, std::string_view regionName, const std::array<Vec2, 4>& corners, Color color);
    void ScreenQuad(SortKey key, SDL_Texture* texture, const SDL_FRect& dst, Color color);
    // A filled simple polygon (any winding, concave allowed).
    void Polygon(SortKey key, const std::vector<Vec2>& worldPoints, Color color);
    // A filled simple polygon covered by the region repeated on a world-anchored
    // grid of tile-sized cells, so neighbouring shapes continue one pattern.
    // Falls back to a plain fill when the tiles would be absurdly many.
    void TiledPolygon(SortKey key, const std::vector<Vec2>& worldPoints, const AtlasRegion& region,
                      float tileWorld, Color color);
    // A closed outline of world width around the points.
    void Outline(SortKey key, const std::vector<Vec2>& worldPoints, float worldWidth, Color color,
                 bool closed = true);
    void Custom(SortKey key, std::function<void(SDL_Renderer*)> draw);

    void Draw(SDL_Renderer* renderer);
    // Puts the items in draw order (Draw does it too).
    void Sort();
    size_t itemCount() const { return items_.size(); }
    // Off: every quad goes through geometry (comparisons of the two paths).
    void SetRectCopies(bool on) { rectCopies_ = on; }

private:
    struct Item {
        SortKey key;
        uint32_t seq;
        SDL_Texture* texture;
        int v0, vn, i0, in;
        int custom;  // index into customs_, or -1
        int copy;    // index into copies_, or -1
    };
    struct Copy {
        SDL_Rect src;
        SDL_FRect dst;
        SDL_Color color;
    };
    void AddItem(SortKey key, SDL_Texture* tex, int v0, int vn, int i0, int in, int custom = -1,
                 int copy = -1);

    const Camera* camera_;
    Vec2 screen_;
    Vec2 centre_;
    float ppu_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Item> items_;
    std::vector<std::function<void(SDL_Renderer*)>> customs_;
    std::vector<Copy> copies_;
    bool rectCopies_ = true;
    bool sorted_ = false;
};

}  // namespace qe
