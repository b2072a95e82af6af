/*
 * Checks the art pipeline from both ends: the baked manifests and pages on disk, and the baker
 * program itself, run on small SVG files. The first test compares manifests with PNG headers and
 * needs no renderer. The middle tests look regions up through the render system and measure sizes,
 * pixels or log lines. The last two start the baker as a child process and judge its exit status,
 * its text and the files it leaves. Tests built on the fixture write under its temporary
 * directory.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/core/log.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "render_fixture.hpp"

namespace qe::test {
namespace {

namespace fs = std::filesystem;

// Width and height from a PNG's header, without decoding it.
bool PngSize(const fs::path& png, int& w, int& h) {
    // A PNG starts with an 8-byte signature and 8 bytes of chunk length and type, so the width is
    // at bytes 16 to 19 and the height at 20 to 23.
    std::ifstream in(png, std::ios::binary);
    unsigned char b[24] = {};
    // A missing or short file fails here and leaves w and h as the caller set them.
    if (!in.read(reinterpret_cast<char*>(b), 24)) return false;
    // The numbers are stored high byte first: bytes 0, 0, 2, 0 give 2 << 8 = 512.
    w = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
    h = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
    return b[1] == 'P' && b[2] == 'N' && b[3] == 'G';
}

// Runs the baker on dir/src into dir/out; returns its exit status and output.
int Bake(const fs::path& dir, const std::string& extra, std::string& out) {
    // The trailing 2>&1 sends error output down the same pipe, so the tests find a message
    // whichever stream it was written to.
    const std::string cmd = std::string(QUILLO_ART_BAKER) + " --src " + (dir / "src").string() + " --out " +
                            (dir / "out").string() + " --stamp " + (dir / "stamp").string() + " " + extra + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // This is a wait status, not a plain exit code, so callers compare it with 0 and nothing else.
    return pclose(p);
}

// Makes a picture filled edge to edge with red; rootExtra goes into the svg tag as further
// attributes.
std::string Svg(int w, int h, const std::string& rootExtra = {}) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" " + rootExtra + "><rect width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" fill=\"#ff0000\"/></svg>";
}

// Files are known by stem, without their folder, so two files of one name in different folders
// count once here.
std::set<std::string> SvgStems() {
    std::set<std::string> stems;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(QUILLO_ASSETS_DIR) / "art"))
        if (e.path().extension() == ".svg") stems.insert(e.path().stem().string());
    return stems;
}

TEST(ArtPipeline, ManifestsListEverySvgOnceAndRegionsLieInsideTheirPages) {
    const std::set<std::string> stems = SvgStems();
    // Guards against a wrong or nearly empty folder, with which the loops below would pass without
    // checking much.
    ASSERT_GT(stems.size(), 50u);
    for (const auto& [density, ppu] : std::map<std::string, float>{{"1x", 100.0f}, {"2x", 200.0f}}) {
        SCOPED_TRACE(density);
        // Counts region names over all manifests of one density, because the pictures may be
        // spread over several pages.
        std::map<std::string, int> seen;
        for (const auto& e : fs::directory_iterator(fs::path(QUILLO_BAKED_ART_DIR) / density)) {
            if (e.path().extension() != ".json") continue;
            const auto j = nlohmann::json::parse(std::ifstream(e.path()));
            int w = 0, h = 0;
            ASSERT_TRUE(PngSize(e.path().parent_path() / j["image"].get<std::string>(), w, h)) << e.path();
            EXPECT_EQ(j["size"], nlohmann::json::array({w, h})) << e.path();
            EXPECT_LE(std::max(w, h), 2048);
            EXPECT_EQ(j["pixelsPerUnit"].get<float>(), ppu);
            for (const auto& [name, v] : j["regions"].items()) {
                ++seen[name];
                // A region is either a bare [x, y, w, h] array or an object that holds the same
                // array under "rect" beside its own settings.
                const auto& r = v.is_array() ? v : v["rect"];
                const int x = r[0], y = r[1], rw = r[2], rh = r[3];
                EXPECT_TRUE(x >= 0 && y >= 0 && rw > 0 && rh > 0 && x + rw <= w && y + rh <= h)
                    << name << " in " << e.path();
            }
        }
        // Indexing adds a count of 0 for a picture no manifest lists, so it is reported as 0
        // instead of 1.
        for (const std::string& s : stems) EXPECT_EQ(seen[s], 1) << s;
        // After the loop above seen holds every stem, so a difference in size means a region
        // without an SVG.
        EXPECT_EQ(seen.size(), stems.size());
    }
}

// rock_tile.svg is 256 x 256: 2.56 world units at either density.
TEST(ArtPipeline, DensityFollowsTheOutputWidthAndKeepsWorldSizes) {
    struct Case {
        int w, h, pixels;
        float ppu;
    };
    // The switch lies at a width of 1080: 1079 still gets the 100 per unit pages. Both give the
    // same world size, 256 / 100 = 512 / 200 = 2.56.
    for (const Case c : {Case{540, 960, 256, 100}, Case{1079, 1918, 256, 100}, Case{1080, 1920, 512, 200}}) {
        SCOPED_TRACE(c.w);
        RenderSystem rs;
        ASSERT_TRUE(rs.Init(true, c.w, c.h));
        const AtlasRegion* r = rs.textures().Find("rock_tile");
        ASSERT_NE(r, nullptr);
        EXPECT_NE(r->texture, nullptr);
        EXPECT_EQ(r->rect.w, c.pixels);
        EXPECT_FLOAT_EQ(r->pixelsPerUnit, c.ppu);
        EXPECT_NEAR(Sprite(r).worldSize().x, 2.56f, 1e-4f);
        // Needed before the next round, since a second render system cannot start while this one
        // is up.
        rs.Shutdown();
    }
}

TEST_F(RenderTest, BakedSpriteDrawsAtItsSvgSize) {
    GameObject* o = GameObject::Create("Tile");
    o->AddComponent<SpriteRenderer>()->SetSprite("rock_tile");
    render.Render();
    // 2.56 units at 96 pixels per unit: about 246 opaque pixels across the middle row.
    int first = -1, last = -1;
    for (int x = 0; x < 540; ++x) {
        SDL_Color c = render.ReadPixel(x, 480);
        // The threshold skips black and the faintest edge pixels.
        if (c.r + c.g + c.b > 30) {
            if (first < 0) first = x;
            last = x;
        }
    }
    // If nothing is drawn, both ends stay -1 and the width comes out as 1, which fails.
    EXPECT_NEAR(last - first + 1, 246, 2);
    EXPECT_NEAR((first + last) / 2.0, 270, 1.5);
}

TEST_F(RenderTest, MissingBakedPageLogsAndDrawsNothing) {
    fs::create_directories(dir / "1x");
    std::ofstream(dir / "1x/page.json") << R"({"image": "gone.png", "size": [64, 64], "pixelsPerUnit": 100,
                                            "regions": {"ghost": [0, 0, 32, 32]}})";
    ClearLog();
    // Loading reads the manifest and succeeds; the absent image is noticed when a region is looked
    // up.
    ASSERT_TRUE(render.textures().LoadBakedArt(dir.string(), "1x"));
    EXPECT_TRUE(render.textures().Has("ghost"));
    EXPECT_EQ(render.textures().Find("ghost"), nullptr);
    // The second lookup shows that the failure is remembered: it must not add another log line to
    // the one counted below.
    EXPECT_EQ(render.textures().Find("ghost"), nullptr);
    int errors = 0;
    for (const LogLine& l : LogLines()) errors += l.error && l.text.find("gone.png") != std::string::npos;
    EXPECT_EQ(errors, 1);
}

TEST_F(RenderTest, BakerRejectsTwoPicturesWithOneName) {
    fs::create_directories(dir / "src/kit");
    fs::create_directories(dir / "src/ui");
    std::ofstream(dir / "src/kit/knob.svg") << Svg(8, 8);
    std::ofstream(dir / "src/ui/knob.svg") << Svg(8, 8);
    std::string out;
    // A baker that could not be started also gives a nonzero value, so the message checks below
    // are what prove the refusal.
    EXPECT_NE(Bake(dir, "", out), 0);
    EXPECT_NE(out.find("duplicate picture name \"knob\""), std::string::npos) << out;
    EXPECT_NE(out.find("kit/knob.svg"), std::string::npos) << out;
    // A refused bake must leave neither a stamp nor a page folder behind.
    EXPECT_FALSE(fs::exists(dir / "stamp"));
    EXPECT_FALSE(fs::exists(dir / "out/1x"));
}

// A picture larger than a page is rendered to fit, and its own pixelsPerUnit keeps its world size.
TEST_F(RenderTest, BakerFitsOversizePicturesAndReadsPivots) {
    fs::create_directories(dir / "src/big");
    std::ofstream(dir / "src/big/wide.svg") << Svg(200, 50, "data-pivot=\"0.5 0\"");
    std::ofstream(dir / "src/big/dot.svg") << Svg(10, 10);
    std::string out;
    ASSERT_EQ(Bake(dir, "--page 128 --densities 1", out), 0) << out;
    const auto j = nlohmann::json::parse(std::ifstream(dir / "out/1x/big_0.json"));
    const auto& wide = j["regions"]["wide"];
    // The 200 pixel width is reduced to 124 to fit the 128 page. The picture stays 2 units wide,
    // so its own pixelsPerUnit must be near 124 / 2 = 62.
    EXPECT_EQ(wide["rect"][2].get<int>(), 124);
    EXPECT_NEAR(124.0f / wide["pixelsPerUnit"].get<float>(), 2.0f, 0.01f);
    EXPECT_EQ(wide["pivot"], nlohmann::json::array({0.5, 0.0}));
    // The position is copied from the result because packing may put the picture anywhere; what is
    // checked is the bare array form and the unchanged 10 x 10 size.
    EXPECT_EQ(j["regions"]["dot"], nlohmann::json::array({j["regions"]["dot"][0], j["regions"]["dot"][1], 10, 10}));
    EXPECT_TRUE(fs::exists(dir / "stamp"));
    EXPECT_FALSE(fs::exists(dir / "out/2x"));
}

}  // namespace
}  // namespace qe::test
