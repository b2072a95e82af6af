/*
 * Gives render tests a ready scene, pixel comparison with a tolerance and a small atlas with known
 * colours. The world is reset before the renderer starts and again before it shuts down, so no
 * objects pass from one test to the next. Files go to a directory that is removed after each test.
 */
#pragma once
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/render_system.hpp"

namespace qe::test {

// Alpha is not compared; a match within tol on red, green and blue is enough.
inline ::testing::AssertionResult ColorNear(SDL_Color got, SDL_Color want, int tol = 4) {
    auto d = [](Uint8 a, Uint8 b) { return std::abs(int(a) - int(b)); };
    if (d(got.r, want.r) <= tol && d(got.g, want.g) <= tol && d(got.b, want.b) <= tol)
        return ::testing::AssertionSuccess();
    // The channels are cast to int because a Uint8 would be printed as a character.
    return ::testing::AssertionFailure()
           << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ") want (" << int(want.r)
           << "," << int(want.g) << "," << int(want.b) << ")";
}

// A fresh world, a headless 540x960 renderer and a main camera at the origin
// (orthographic size 5: 96 pixels per unit) on a black background.
class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        World::Get().Reset();
        ASSERT_TRUE(render.Init(true, 540, 960));
        GameObject* camObj = GameObject::Create("Main Camera");
        camObj->tag = "MainCamera";
        camera = camObj->AddComponent<Camera>();
        camera->backgroundColor = {0, 0, 0, 1};
        // The process id keeps test programs running at the same time out of each other's files.
        dir = std::filesystem::temp_directory_path() / ("qe_render_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        World::Get().Reset();
        render.Shutdown();
        std::filesystem::remove_all(dir);
    }

    // An 8x4 atlas: left half red, right half green; regions "red", "green" and
    // "duo" (the whole image), 4 pixels per unit.
    void LoadTwoColourAtlas() {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        SDL_Rect left{0, 0, 4, 4}, right{4, 0, 4, 4};
        SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 255, 0, 255));
        ASSERT_EQ(IMG_SavePNG(s, (dir / "two.png").c_str()), 0);
        SDL_FreeSurface(s);
        // At 4 pixels per unit "red" and "green" are 1 x 1 units and "duo" is 2 x 1.
        std::ofstream(dir / "two.json") << R"({"image": "two.png", "pixelsPerUnit": 4,
                  "regions": {"red": [0, 0, 4, 4], "green": [4, 0, 4, 4], "duo": [0, 0, 8, 4]}})";
        ASSERT_TRUE(render.textures().LoadAtlas((dir / "two.json").string()));
    }

    RenderSystem render;
    // Not owned: the camera belongs to the world, so don't use this pointer after a test resets
    // the world itself.
    Camera* camera = nullptr;
    std::filesystem::path dir;
};

}  // namespace qe::test
