#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/camera_cover.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/screen.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/ui/canvas.hpp"
#include "render_fixture.hpp"

namespace qe::test {
namespace {

using nlohmann::json;

// The gameplay scene's own camera and canvas settings, so the test follows the data the game loads.
const json& FindComponent(const json& objs, const std::string& id, const std::string& type) {
    static const json none;
    for (const json& o : objs) {
        if (o.value("id", "") == id && o.contains("components"))
            for (const json& c : o["components"])
                if (c.value("type", "") == type) return c;
        if (o.contains("children")) {
            const json& r = FindComponent(o["children"], id, type);
            if (!r.is_null()) return r;
        }
    }
    return none;
}

// The play area every level is designed to (level coordinates, root at y 0.8),
// and the HUD's reserved bands in canvas units from the safe area's edges:
// star slots end 440 below the top, the walk buttons start 440 above the bottom.
constexpr float kRootY = 0.8f, kHalfWidth = 2.8f, kPlayTop = 1.9f, kPlayBottom = -3.45f;
constexpr float kTopBand = 440, kBottomBand = 440;

TEST(CameraFit, LevelWidthAndPlayAreaStayClearOfTheHudOnEveryShape) {
    std::ifstream in(std::string(QUILLO_FIXTURES_DIR) + "/../../assets/scenes/3.json");
    const json scene = json::parse(in);
    const json& camJson = FindComponent(scene["objects"], "cam", "Camera");
    const json& canvasJson = FindComponent(scene["objects"], "ui", "Canvas");
    ASSERT_FALSE(camJson.is_null());
    ASSERT_FALSE(canvasJson.is_null());
    const float match = canvasJson["fields"].value("matchWidthOrHeight", 0.5f);

    struct Case {
        int w, h;
        float minPpu;  // the level never gets smaller than the 9:16 layout scaled to the screen
    };
    const Case cases[] = {{540, 720, 72}, {540, 960, 96}, {540, 1170, 96}, {540, 1260, 96}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        World::Get().Reset();
        RenderSystem render;
        ASSERT_TRUE(render.Init(true, c.w, c.h));
        GameObject* camObj = GameObject::Create("Main Camera");
        camObj->tag = "MainCamera";
        auto* cam = camObj->AddComponent<Camera>();
        cam->orthographicSize = camJson["fields"].value("orthographicSize", 5.0f);
        cam->fitWidth = camJson["fields"].value("fitWidth", 0.0f);
        cam->backgroundColor = {0, 0, 0, 1};
        // The level's safe rectangle in red.
        auto* box = GameObject::Create("play")->AddComponent<ShapeRenderer>();
        box->points = {{-kHalfWidth, kPlayBottom + kRootY},
                       {kHalfWidth, kPlayBottom + kRootY},
                       {kHalfWidth, kPlayTop + kRootY},
                       {-kHalfWidth, kPlayTop + kRootY}};
        box->fillColor = {1, 0, 0, 1};
        box->outlineWidth = 0;
        render.Render();

        const Vec2 screen{float(c.w), float(c.h)};
        EXPECT_GE(cam->PixelsPerUnit(screen), c.minPpu - 0.01f);
        const Vec2 tl = cam->WorldToScreen({-kHalfWidth, kPlayTop + kRootY}, screen);
        const Vec2 br = cam->WorldToScreen({kHalfWidth, kPlayBottom + kRootY}, screen);
        // Both side edges and both ends of the play area are drawn on screen.
        for (Vec2 p : {Vec2{tl.x + 2, tl.y + 2}, Vec2{br.x - 2, tl.y + 2}, Vec2{tl.x + 2, br.y - 2},
                       Vec2{br.x - 2, br.y - 2}}) {
            ASSERT_TRUE(p.x >= 0 && p.x < screen.x && p.y >= 0 && p.y < screen.y);
            EXPECT_TRUE(ColorNear(render.ReadPixel(int(p.x), int(p.y)), {255, 0, 0, 255}));
        }
        // The HUD's bands end where the play area begins (half a pixel of rounding).
        SDL_FRect root;
        float scale;
        Canvas::ComputeRoot(screen, {1080, 1920}, match, true, root, scale);
        EXPECT_LE(root.y + kTopBand * scale, tl.y + 0.5f);
        EXPECT_GE(root.y + root.h - kBottomBand * scale, br.y - 0.5f);
        // The HUD column is never narrower than the level.
        EXPECT_LE(root.x, tl.x + 0.5f);
        EXPECT_GE(root.x + root.w, br.x - 0.5f);
        World::Get().Reset();
        render.Shutdown();
    }
    Screen::SetSize(540, 960);
}

TEST(CameraFit, CoverScaleFillsTheViewAndNeverShrinks) {
    struct Case {
        Vec2 sprite, view;
        float want;
    };
    const Case cases[] = {
        {{5.76f, 10.2f}, {5.625f, 10}, 1},                     // 9:16: as drawn
        {{5.76f, 10.2f}, {5.625f, 13.125f}, 13.125f / 10.2f},  // 9:21: taller
        {{5.76f, 10.2f}, {7.5f, 10}, 7.5f / 5.76f},            // 3:4: wider
        {{0, 10}, {7.5f, 10}, 1},                              // no picture yet
    };
    for (const Case& c : cases) EXPECT_NEAR(CameraCover::CoverScale(c.sprite, c.view), c.want, 1e-4f);
}

}  // namespace
}  // namespace qe::test
