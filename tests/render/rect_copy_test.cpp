#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/render/sprite_renderer.hpp"
#include "render_fixture.hpp"

namespace qe::test {
namespace {

// A 32x32 picture with colour and alpha varying across it, so any shift,
// mirror or tint mistake between the two drawing paths shows.
void AddPattern(RenderSystem& render, float pixelsPerUnit) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, Uint8(60 + x * 2), Uint8(40 + y * 2),
                                                     Uint8(200 - x - y), Uint8(120 + (x + y) * 2));
    ASSERT_TRUE(render.textures().AddSurface("pattern", s, pixelsPerUnit));
    SDL_FreeSurface(s);
}

std::vector<Uint8> Frame(RenderSystem& render) {
    std::vector<Uint8> px(size_t(render.width()) * size_t(render.height()) * 4);
    render.DrawFrame();
    EXPECT_EQ(SDL_RenderReadPixels(render.renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, px.data(),
                                   render.width() * 4),
              0);
    return px;
}

struct Difference {
    int painted = 0;    // pixels the geometry path changed from the black background
    int uncovered = 0;  // pixels one path paints and the other leaves black
    int maxDelta = 0;   // largest colour difference where both paint
};

Difference Compare(RenderSystem& render) {
    render.SetRectCopies(true);
    const std::vector<Uint8> copied = Frame(render);
    render.SetRectCopies(false);
    const std::vector<Uint8> geometry = Frame(render);
    render.SetRectCopies(true);
    Difference d;
    for (size_t i = 0; i < copied.size(); i += 4) {
        const bool a = copied[i] || copied[i + 1] || copied[i + 2],
                   b = geometry[i] || geometry[i + 1] || geometry[i + 2];
        if (b) ++d.painted;
        if (a != b) ++d.uncovered;
        if (!a || !b) continue;
        for (size_t c = 0; c < 3; ++c)
            d.maxDelta = std::max(d.maxDelta, std::abs(int(copied[i + c]) - int(geometry[i + c])));
    }
    return d;
}

// Upright pictures are copied as rectangles; the result must be the pixels
// the geometry path draws: the same pixels covered, the same colours up to the
// rounding of the two blenders and samplers (the picture steps by 2 a texel).
TEST_F(RenderTest, CopiedSpritesMatchTheirGeometry) {
    AddPattern(render, 96);  // one texel per screen pixel for the fixture's camera
    struct Case {
        const char* what;
        Vec3 position;
        Vec2 scale;
        Color tint;
    } cases[] = {
        {"texel for pixel", {0, 0, 0}, {1, 1}, {1, 1, 1, 1}},
        {"texel for pixel, tinted", {1, -2, 0}, {1, 1}, {1, 0.5f, 0.8f, 0.7f}},
        {"scaled", {0.37f, -1.21f, 0}, {3.3f, 2.1f}, {1, 1, 1, 1}},
        {"shrunk off-grid", {-1.13f, 2.71f, 0}, {0.61f, 0.47f}, {0.9f, 1, 0.6f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World::Get().Reset();
        GameObject* camObj = GameObject::Create("Main Camera");
        camObj->tag = "MainCamera";
        camObj->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
        GameObject* go = GameObject::Create("picture");
        go->transform().SetLocalPosition(c.position);
        go->transform().SetLocalScale({c.scale.x, c.scale.y, 1});
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = "pattern";
        sr->color = c.tint;
        const Difference d = Compare(render);
        EXPECT_GT(d.painted, int(32 * 32 * c.scale.x * c.scale.y * 0.9f)) << "the picture is drawn";
        EXPECT_EQ(d.uncovered, 0);
        EXPECT_LE(d.maxDelta, 4);
    }
}

}  // namespace
}  // namespace qe::test
