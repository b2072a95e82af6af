/*
 * Tests drawing from camera mapping to finished pixels, mostly by placing objects in the world,
 * rendering a frame and reading back a few chosen points. World positions are turned into pixels
 * through the main camera, so the mapping tests at the top underpin the rest. Sample points are
 * picked to give a different colour when a shape is shifted, turned or stacked wrongly. World and
 * settings are shared by the whole process, so tests that change them without the fixture's help
 * put them back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"
#include "platform/render/liquid_droplet.hpp"
#include "platform/render/liquid_renderer.hpp"
#include "platform/render/screen.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/triangulator.hpp"
#include "render_fixture.hpp"

namespace qe::test {
namespace {

constexpr SDL_Color kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlack{0, 0, 0, 255};

// Screen pixel of a world point for the fixture's camera (96 px per unit, centre 270,480).
SDL_Color At(RenderSystem& rs, Vec2 world) {
    // World y points up and screen y down: (1, 1) becomes (270 + 96, 480 - 96) = (366, 384). A
    // main camera must exist, and the frame must have been rendered before the pixel is read.
    Vec2 s = Camera::main()->WorldToScreen(world);
    return rs.ReadPixel(int(s.x), int(s.y));
}

SpriteRenderer* MakeSprite(const char* name, const char* sprite, Vec3 pos) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetLocalPosition(pos);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = sprite;
    return sr;
}

TEST(CameraMapping, ScreenAndWorldRoundTrip) {
    World::Get().Reset();
    GameObject* go = GameObject::Create("cam");
    auto* cam = go->AddComponent<Camera>();
    struct Case {
        Vec2 screenSize;
        float size;
        Vec3 camPos;
        Vec2 screen;
        Vec2 world;
    };
    // Pixels per unit are the screen height over twice the size. In the fourth case that is 1920 /
    // 10 = 192, and the point is 1 right of and 2 above the camera, hence 540 + 192 and 960 - 384.
    // In the last it is 540 / 5 = 108, with the point 1 right and 2 below.
    const Case cases[] = {
        {{540, 960}, 5, {0, 0, -10}, {270, 480}, {0, 0}},
        {{540, 960}, 5, {0, 0, -10}, {0, 0}, {-2.8125f, 5}},
        {{540, 960}, 5, {0, 0, -10}, {540, 960}, {2.8125f, -5}},
        {{1080, 1920}, 5, {1, 2, -10}, {540 + 192, 960 - 384}, {2, 4}},
        {{960, 540}, 2.5f, {-3, 0, 0}, {480 + 108, 270 + 216}, {-2, -2}},
    };
    for (const Case& c : cases) {
        cam->orthographicSize = c.size;
        go->transform().SetLocalPosition(c.camPos);
        Vec2 w = cam->ScreenToWorld(c.screen, c.screenSize);
        EXPECT_NEAR(w.x, c.world.x, 1e-3f);
        EXPECT_NEAR(w.y, c.world.y, 1e-3f);
        Vec2 s = cam->WorldToScreen(c.world, c.screenSize);
        EXPECT_NEAR(s.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-2f);
        // A point off both axes shows that the two mappings undo each other, whatever the table
        // says.
        Vec2 back = cam->ScreenToWorld(cam->WorldToScreen({0.37f, -1.3f}, c.screenSize), c.screenSize);
        EXPECT_NEAR(back.x, 0.37f, 1e-4f);
        EXPECT_NEAR(back.y, -1.3f, 1e-4f);
    }
    World::Get().Reset();
}

TEST(CameraMapping, MainPrefersTaggedCamera) {
    World::Get().Reset();
    auto* first = GameObject::Create("a")->AddComponent<Camera>();
    GameObject* tagged = GameObject::Create("b");
    tagged->tag = "MainCamera";
    auto* second = tagged->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), second);
    // With the tagged camera inactive, the untagged one takes over instead of there being none.
    tagged->SetActive(false);
    EXPECT_EQ(Camera::main(), first);
    World::Get().Reset();
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(Triangulation, ConcaveOutlineCoversItsArea) {
    // An L shape, clockwise, area 3.
    std::vector<Vec2> l = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
    std::vector<int> idx = Triangulator::Triangulate(l);
    // Six corners make 6 - 2 = 4 triangles of three indices.
    ASSERT_EQ(idx.size(), 12u);
    float area = 0;
    // Absolute areas are added so that a triangle wound the other way cannot cancel an overlap;
    // the sum must be the 2 + 1 units of the L.
    for (size_t i = 0; i < idx.size(); i += 3)
        area += std::fabs(
            Triangulator::SignedArea({l[size_t(idx[i])], l[size_t(idx[i + 1])], l[size_t(idx[i + 2])]}));
    EXPECT_NEAR(area, 3.0f, 1e-4f);
}

TEST_F(RenderTest, PolygonAndSpriteLandOnTheirPixels) {
    LoadTwoColourAtlas();
    MakeSprite("sprite", "red", {1, 1, 0});  // 1x1 units centred on (1, 1)

    GameObject* ground = GameObject::Create("ground");
    ground->transform().SetLocalPosition({-1.5f, -3, 0});
    auto* shape = ground->AddComponent<ShapeRenderer>();
    // A concave notch: the bite at the top middle must stay background.
    shape->points = {{-1, -1}, {1, -1}, {1, 1}, {0.2f, 1}, {0, 0}, {-0.2f, 1}, {-1, 1}};
    shape->fillColor = {0, 0, 1, 1};
    shape->outlineColor = {1, 1, 0, 1};
    shape->outlineWidth = 0.1f;

    // The ground sits at (-1.5, -3), so subtract that to place a sample on the outline. (-1.5,
    // -2.1) is (0, 0.9), between notch sides about 0.18 away on either hand. (-2.5, -3) is (-1,
    // 0), right on the left edge, and (-2.7, -3) is 0.2 outside it, beyond the 0.1 wide outline.
    render.Render();
    EXPECT_TRUE(ColorNear(At(render, {1, 1}), kRed));
    EXPECT_TRUE(ColorNear(At(render, {1.6f, 1}), kBlack));  // past the sprite's right edge
    EXPECT_TRUE(ColorNear(At(render, {-2, -3.5f}), {0, 0, 255, 255}));
    EXPECT_TRUE(ColorNear(At(render, {-1.5f, -2.1f}), kBlack));           // inside the notch
    EXPECT_TRUE(ColorNear(At(render, {-2.5f, -3}), {255, 255, 0, 255}));  // left outline
    EXPECT_TRUE(ColorNear(At(render, {-2.7f, -3}), kBlack));
}

// Terrain fills repeat their picture on a grid fixed to the world, so a moved
// shape shows the same pattern at the same places.
TEST_F(RenderTest, TiledFillRepeatsOnTheWorldGrid) {
    LoadTwoColourAtlas();
    GameObject* ground = GameObject::Create("ground");
    auto* shape = ground->AddComponent<ShapeRenderer>();
    shape->points = {{-2, -1}, {2, -1}, {2, 1}, {-2, 1}};
    shape->fillSprite = "duo";  // red left half, green right half
    // One copy of the picture spans 2 units, so on the world grid x from 0 to 1 is red and 1 to 2
    // is green; -0.5 wraps round to 1.5 and is green.
    shape->fillTileSize = 2;
    // A pattern tied to the shape would fail on the second pass: with a shift of 1, world x 0.5 is
    // -0.5 on the shape, which would be green.
    for (float shift : {0.0f, 1.0f}) {
        SCOPED_TRACE(shift);
        ground->transform().SetLocalPosition({shift, 0, 0});
        render.Render();
        EXPECT_TRUE(ColorNear(At(render, {0.5f, 0.3f}), kRed));
        for (float x : {-0.5f, 1.5f}) EXPECT_TRUE(ColorNear(At(render, {x, -0.3f}), kGreen)) << x;
    }
    // The shape is still shifted by 1 and reaches x = 3, so this point is covered and falls in the
    // red half of the next copy.
    EXPECT_TRUE(ColorNear(At(render, {2.5f, 0.3f}), kRed));

    shape->fillSprite = "nothing_by_that_name";
    shape->fillColor = {0, 0, 1, 1};
    // The lookup is meant to fail, so log echo is off for this one frame.
    SetLogEcho(false);
    render.Render();
    SetLogEcho(true);
    EXPECT_TRUE(ColorNear(At(render, {0.3f, 0.3f}), {0, 0, 255, 255})) << "a missing picture fills plainly";
}

TEST_F(RenderTest, SpriteFollowsRotationScaleAndFlip) {
    LoadTwoColourAtlas();
    SpriteRenderer* sr = MakeSprite("duo", "duo", {0, 0, 0});  // 2x1 units: red left, green right
    render.Render();
    EXPECT_TRUE(ColorNear(At(render, {-0.5f, 0}), kRed));
    EXPECT_TRUE(ColorNear(At(render, {0.5f, 0}), kGreen));

    sr->flipX = true;
    render.Render();
    EXPECT_TRUE(ColorNear(At(render, {-0.5f, 0}), kGreen));
    EXPECT_TRUE(ColorNear(At(render, {0.5f, 0}), kRed));

    sr->flipX = false;
    // A positive angle turns counterclockwise, taking the red end from (-1, 0) to (0, -1); the
    // scale then moves it to (0, -2).
    sr->transform().SetLocalRotation(90);  // left half now points down
    sr->transform().SetLocalScale({2, 2, 1});
    render.Render();
    EXPECT_TRUE(ColorNear(At(render, {0, -1.5f}), kRed));
    EXPECT_TRUE(ColorNear(At(render, {0, 1.5f}), kGreen));
    // The turned and doubled sprite is 2 wide and 4 high, so x = 1.5 is outside it, though an
    // unturned one would cover it.
    EXPECT_TRUE(ColorNear(At(render, {1.5f, 0}), kBlack));
}

// A quarter-turned sprite keeps its picture turned at every scale, also where
// its corners land exactly on pixel columns (the software renderer would
// otherwise copy it as an unturned rectangle).
TEST_F(RenderTest, QuarterTurnedSpriteStaysTurnedAtEveryScale) {
    LoadTwoColourAtlas();
    SpriteRenderer* sr = MakeSprite("duo", "duo", {0, 0, 0});  // 2x1 units: red left, green right
    sr->transform().SetLocalRotation(90);                      // red end down
    struct Case {
        float size;
        Vec2 at;
    };
    // These sizes give 96, 72, 90, 90, 76.8 and 192 pixels per unit. At the origin the sides fall
    // on whole pixels, for example 270 - 45 and 270 + 45 at 90. The two cases with an x offset put
    // them between pixels.
    const Case cases[] = {{5, {0, 0}},
                          {5 * 960.0f / 720.0f, {0, 0}},
                          {5 * 960.0f / 900.0f, {0, 0}},
                          {5 * 960.0f / 900.0f, {-0.72f, 0}},
                          {6.25f, {0.2f, 0}},
                          {2.5f, {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        camera->orthographicSize = c.size;
        sr->transform().SetLocalPosition({c.at.x, c.at.y, 0});
        render.Render();
        // The samples lie 0.6 from the centre, past the 0.5 half height of an unturned sprite, so
        // a copy that lost its turn would leave them black.
        EXPECT_TRUE(ColorNear(At(render, {c.at.x, c.at.y - 0.6f}), kRed));
        EXPECT_TRUE(ColorNear(At(render, {c.at.x, c.at.y + 0.6f}), kGreen));
        EXPECT_TRUE(ColorNear(At(render, {c.at.x + 0.6f, c.at.y}), kBlack)) << "only half a unit wide";
    }
}

TEST_F(RenderTest, SortingDecidesWhatIsOnTop) {
    LoadTwoColourAtlas();
    // The layers named here rank in list order, which the cases using names depend on.
    Settings::SetForTest({{"render", {{"sortingLayers", {"Background", "Default", "Front"}}}}});
    struct Case {
        SortingLayer redLayer;
        int redOrder;
        float redZ;
        SortingLayer greenLayer;
        int greenOrder;
        float greenZ;
        bool redOnTop;
    };
    // The cases cover the three keys in turn: layer first, then order, then z. Front with order 0
    // beats Default with order 5, so a higher order cannot lift a sprite out of its layer.
    const Case cases[] = {
        {0, 1, 0, 0, 0, 0, true},  // higher order on top
        {0, 0, 0, 0, 1, 0, false},
        {std::string("Front"), 0, 0, std::string("Default"), 5, 0, true},  // layer beats order
        {std::string("Background"), 5, 0, 1, 0, 0, false},
        {0, 0, 1, 0, 0, 2, true},  // same order: nearer (smaller z) on top
        {0, 0, 3, 0, 0, -1, false},
    };
    // Both sprites are one unit square at the same place, so the centre pixel shows whichever was
    // drawn last.
    SpriteRenderer* red = MakeSprite("red", "red", {0, 0, 0});
    SpriteRenderer* green = MakeSprite("green", "green", {0, 0, 0});
    // The same two objects are changed in place, so sorting has to follow the new values on the
    // next frame.
    for (const Case& c : cases) {
        red->sortingLayer = c.redLayer;
        red->orderInLayer = c.redOrder;
        red->transform().SetLocalPosition({0, 0, c.redZ});
        green->sortingLayer = c.greenLayer;
        green->orderInLayer = c.greenOrder;
        green->transform().SetLocalPosition({0, 0, c.greenZ});
        render.Render();
        EXPECT_TRUE(ColorNear(render.ReadPixel(270, 480), c.redOnTop ? kRed : kGreen))
            << "red " << c.redLayer.Rank() << "/" << c.redOrder << " green " << c.greenLayer.Rank() << "/"
            << c.greenOrder;
    }
    // Settings outlive the test, so the layer list is cleared for those that follow.
    Settings::SetForTest(nlohmann::json::object());
}

TEST_F(RenderTest, SubmittedQuadAndScreenshot) {
    LoadTwoColourAtlas();
    // The corners go round from bottom left, and the quad covers -1 to 0 on both axes.
    render.SubmitQuad("green", {Vec2{-1, -1}, Vec2{0, -1}, Vec2{0, 0}, Vec2{-1, 0}}, {1, 1, 1, 1}, {});
    render.Render();
    EXPECT_TRUE(ColorNear(At(render, {-0.5f, -0.5f}), kGreen));
    // The "shots" folder does not exist yet, so taking the screenshot has to create it.
    std::string path = (dir / "shots" / "frame.png").string();
    ASSERT_TRUE(render.Screenshot(path));
    SDL_Surface* img = IMG_Load(path.c_str());
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, 540);
    EXPECT_EQ(img->h, 960);
    // The loaded image may have another pixel layout; after this its bytes are red, green, blue,
    // alpha in that order.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
    Vec2 s = camera->WorldToScreen({-0.5f, -0.5f});
    // Rows are stepped by pitch, which is in bytes and may be more than width times 4. The point
    // is column 270 - 48 = 222, row 480 + 48 = 528.
    const Uint8* px = static_cast<const Uint8*>(rgba->pixels) + int(s.y) * rgba->pitch + int(s.x) * 4;
    EXPECT_TRUE(ColorNear({px[0], px[1], px[2], 255}, kGreen));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(img);
    // The next frame's submissions replace this frame's.
    render.SubmitQuad("red", {Vec2{1, 1}, Vec2{2, 1}, Vec2{2, 2}, Vec2{1, 2}}, {1, 1, 1, 1}, {});
    render.Render();
    EXPECT_TRUE(ColorNear(At(render, {-0.5f, -0.5f}), kBlack));
    EXPECT_TRUE(ColorNear(At(render, {1.5f, 1.5f}), kRed));
}

TEST_F(RenderTest, BrokenAtlasLogsAndKeepsGoodRegions) {
    LoadTwoColourAtlas();
    std::ofstream(dir / "bad.json")
        << R"({"image": "two.png", "regions": {"ok": [0,0,2,2], "out": [6,0,4,4]}})";
    std::ofstream(dir / "broken.json") << "{not json";
    ClearLog();
    // One bad region does not fail the atlas: "out" would end at x = 6 + 4 = 10 in an 8 pixel wide
    // image and is dropped, while "ok" stays usable.
    EXPECT_TRUE(render.textures().LoadAtlas((dir / "bad.json").string()));
    EXPECT_FALSE(render.textures().LoadAtlas((dir / "broken.json").string()));
    EXPECT_FALSE(render.textures().LoadAtlas((dir / "missing.json").string()));
    EXPECT_NE(render.textures().Find("ok"), nullptr);
    EXPECT_EQ(render.textures().Find("out"), nullptr);
    int errors = 0;
    for (auto& l : LogLines()) errors += l.error;
    // One error each is expected for the bad region, the malformed file and the absent file;
    // lookups may add more, hence at least 3.
    EXPECT_GE(errors, 3);
    MakeSprite("ghost", "no_such_sprite", {0, 0, 0});
    render.Render();  // draws nothing for it, does not crash
    EXPECT_TRUE(ColorNear(render.ReadPixel(270, 480), kBlack));
}

TEST_F(RenderTest, DropletsOfOneKindMergeIntoOneSurface) {
    GameObject* liquid = GameObject::Create("water");
    auto* lr = liquid->AddComponent<LiquidRenderer>();
    lr->kind = 1;
    lr->color = {0, 0, 1, 1};
    lr->influenceRadius = 0.25f;
    // Full resolution keeps the field's pixels from blurring where the surface ends, which the
    // samples below come close to.
    lr->resolutionScale = 1.0f;
    auto drop = [](Vec2 p, int kind) {
        GameObject* d = GameObject::Create("drop");
        d->transform().SetLocalPosition(p);
        d->AddComponent<LiquidDroplet>()->kind = kind;
        return d;
    };
    // Alone, a droplet's surface ends before 0.16 units.
    GameObject* a = drop({0, 0}, 1);
    render.Render();
    EXPECT_TRUE(ColorNear(At(render, {0, 0}), {0, 0, 255, 255}));
    EXPECT_TRUE(ColorNear(At(render, {0.16f, 0}), kBlack));
    // A neighbour 0.32 away fills the gap between them.
    drop({0.32f, 0}, 1);
    render.Render();
    // The point is 0.16 from both droplets. With the falloff (1 - d²/r²)² and r = 0.25, one adds
    // about 0.35 there and two about 0.70, which lifts the gap over the surface threshold.
    EXPECT_TRUE(ColorNear(At(render, {0.16f, 0}), {0, 0, 255, 255}));
    // Droplets of another kind are not this renderer's.
    drop({2, 2}, 2);
    render.Render();
    EXPECT_TRUE(ColorNear(At(render, {2, 2}), kBlack));
    Destroy(a);
    // The world is stepped between Destroy and the next frame so that the droplet is really gone
    // when drawing starts.
    World::Get().Step(1.0f / 60);
    render.Render();
    // The droplet left at 0.32 is farther from the origin than its 0.25 radius, so it adds nothing
    // here.
    EXPECT_TRUE(ColorNear(At(render, {0, 0}), kBlack));
}

TEST_F(RenderTest, F1TogglesTheDebugShapes) {
    int calls = 0;
    // The callback holds calls by reference, so it must not run once this test has returned.
    render.SetDebugShapeSource([&](DebugShapeSink& sink) {
        ++calls;
        sink.Polygon({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, {0, 1, 0, 1});
    });
    // The middle of the polygon's bottom edge, pixel (270, 576), which is painted whether the
    // shape is filled or just outlined.
    Vec2 edge = camera->WorldToScreen({0, -1});
    render.Render();
    // While the shapes are off, the source is not even asked for them.
    EXPECT_EQ(calls, 0);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F1;
    EXPECT_TRUE(render.HandleEvent(key));
    render.Render();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ColorNear(render.ReadPixel(int(edge.x), int(edge.y)), kGreen));
    // The same key-down event is sent again; no key-up is needed in between for it to switch the
    // shapes off.
    render.HandleEvent(key);
    render.Render();
    EXPECT_TRUE(ColorNear(render.ReadPixel(int(edge.x), int(edge.y)), kBlack));
}

}  // namespace
}  // namespace qe::test

namespace qe::test {
namespace {

TEST(WindowedRender, OpensUnderTheDummyVideoDriver) {
    World::Get().Reset();
    RenderSystem rs;
    ASSERT_TRUE(rs.Init(false, 540, 960));
    EXPECT_FALSE(rs.headless());
    EXPECT_NE(rs.window(), nullptr);
    // Compared with the renderer's own width instead of 540, so the check holds if the window gets
    // another size.
    EXPECT_EQ(Screen::width(), rs.width());
    // This camera has no tag and still sets the background, as it is the one camera in the world.
    auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
    cam->backgroundColor = {0, 1, 0, 1};
    rs.Render();
    EXPECT_TRUE(ColorNear(rs.ReadPixel(10, 10), {0, 255, 0, 255}));
    RenderSystem second;
    // The refused start must not disturb the running system, which is shut down normally below.
    EXPECT_FALSE(second.Init(true, 10, 10));  // one render system at a time
    World::Get().Reset();
    rs.Shutdown();
    // Shutdown clears the instance, which is what lets another render system start later.
    EXPECT_EQ(RenderSystem::Instance(), nullptr);
}

}  // namespace
}  // namespace qe::test
