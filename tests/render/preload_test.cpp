#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.hpp"
#include "render_fixture.hpp"

namespace fs = std::filesystem;

namespace qe::test {
namespace {

// Two baked pages of the kind the build writes: a 4x4 "kit" page and an 8x8
// background page, each known by its manifest before its image is read.
void WritePages(const fs::path& dir) {
    fs::create_directories(dir / "1x");
    auto page = [&](const std::string& stem, int size, const std::string& region) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
        IMG_SavePNG(s, (dir / "1x" / (stem + ".png")).c_str());
        SDL_FreeSurface(s);
        std::ofstream(dir / "1x" / (stem + ".json"))
            << R"({"image": ")" << stem << R"(.png", "size": [)" << size << "," << size
            << R"(], "regions": {")" << region << R"(": [0, 0, )" << size << "," << size << "]}}";
    };
    page("kit_0", 4, "knob");
    page("bg_0", 8, "sky");
}

TEST_F(RenderTest, PreloadedPagesAreDecodedBeforeTheyAreNeeded) {
    WritePages(dir / "art");
    ASSERT_TRUE(render.textures().LoadBakedArt((dir / "art").string(), "1x"));
    render.textures().PreloadPages();
    render.textures().FinishPreload();
    EXPECT_EQ(render.textures().AdoptDecodedPages(), 0);
    // With the files gone, only what was decoded ahead can still be found.
    fs::remove_all(dir / "art");
    ClearLog();
    for (const char* name : {"knob", "sky"}) {
        const AtlasRegion* r = render.textures().Find(name);
        ASSERT_NE(r, nullptr) << name;
        EXPECT_NE(r->texture, nullptr);
    }
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(RenderTest, PreloadWithinItsBudgetTakesTheBackgroundsLast) {
    WritePages(dir / "art");
    ASSERT_TRUE(render.textures().LoadBakedArt((dir / "art").string(), "1x"));
    // Room for the 4x4 page, not for the 8x8 background as well.
    render.textures().PreloadPages(4 * 4 * 4 + 8 * 8);
    render.textures().FinishPreload();
    fs::remove_all(dir / "art");
    SetLogEcho(false);
    EXPECT_NE(render.textures().Find("knob"), nullptr);
    EXPECT_EQ(render.textures().Find("sky"), nullptr) << "left to load on first use, and its file is gone";
    SetLogEcho(true);
}

// Pages adopted one per call, as the frame loop does, end up as textures too.
TEST_F(RenderTest, DecodedPagesBecomeTexturesAFewAFrame) {
    WritePages(dir / "art");
    ASSERT_TRUE(render.textures().LoadBakedArt((dir / "art").string(), "1x"));
    render.textures().PreloadPages();
    int left = 2;
    for (int frame = 0; frame < 2000 && left > 0; ++frame) {
        left = render.textures().AdoptDecodedPages(1);
        SDL_Delay(1);
    }
    EXPECT_EQ(left, 0);
    fs::remove_all(dir / "art");
    EXPECT_NE(render.textures().Find("knob"), nullptr);
    EXPECT_NE(render.textures().Find("sky"), nullptr);
}

}  // namespace
}  // namespace qe::test
