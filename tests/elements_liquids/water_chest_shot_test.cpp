#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Mean difference per channel of a square patch of two same-size pictures.
double PatchDifference(SDL_Surface* a, SDL_Surface* b, int cx, int cy, int half) {
    double sum = 0;
    int n = 0;
    for (int y = cy - half; y < cy + half; ++y)
        for (int x = cx - half; x < cx + half; ++x) {
            const Uint8* pa = static_cast<const Uint8*>(a->pixels) + y * a->pitch + x * 4;
            const Uint8* pb = static_cast<const Uint8*>(b->pixels) + y * b->pitch + x * 4;
            for (int c = 0; c < 3; ++c) sum += std::abs(int(pa[c]) - int(pb[c]));
            n += 3;
        }
    return sum / n;
}

SDL_Surface* LoadRgba(const fs::path& p) {
    SDL_Surface* img = IMG_Load(p.c_str());
    if (!img) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(img);
    return rgba;
}

// Water poured into the chest's basin, headless through the game binary: the
// chest still shows as it did before the water came, and the water around it
// is there (the pool is drawn, behind the chest).
TEST(WaterOverChest, TheChestStaysVisibleInThePool) {
    const fs::path dir = fs::temp_directory_path() / ("quillo-waterchest-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path dry = dir / "dry.png", wet = dir / "wet.png", script = dir / "s.json";
    std::ofstream(script) << R"([{"frames": 1}, {"screenshot": ")" << dry.string()
                          << R"("}, {"wait": 3}, {"screenshot": ")" << wet.string() << R"("}])";
    const std::string cmd = std::string(QUILLO_BINARY) + " --headless --size 540x960 --data-dir " +
                            (dir / "data").string() + " --scene " + QUILLO_FIXTURES_DIR +
                            "/elements_liquids/water_over_chest.json --script " + script.string() +
                            " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    SDL_Surface* a = LoadRgba(dry);
    SDL_Surface* b = LoadRgba(wet);
    ASSERT_TRUE(a && b);
    // The fixture's camera: centre (0, -1.2), 200 pixels per unit. The chest's
    // body is around (0, -2.0); the pool beside it around (-0.7, -2.2).
    EXPECT_LT(PatchDifference(a, b, 270, 640, 18), 10.0) << "the chest shows through the water, unchanged";
    EXPECT_GT(PatchDifference(a, b, 130, 680, 12), 30.0) << "water fills the basin beside it";
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    fs::remove_all(dir);
}

}  // namespace
