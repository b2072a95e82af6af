/*
 * Checks the art of the companions and props against the code that plays it. For each skeleton in
 * the table it loads the data, looks up the animations its figure asks for, and then compares each
 * attachment with the size of the SVG picture its region names. The table feeds a parameterized
 * test, so each skeleton passes or fails on its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/anim/skeleton_data.hpp"
#include "platform/core/settings.hpp"
#include "platform/resources/resources.hpp"

namespace fs = std::filesystem;

namespace {

// The skeletons of the companions, the lava figure and the umbrella props,
// with the animations their classes and prefabs play.
struct ArtCase {
    // Also becomes the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* skeleton;
    std::vector<const char*> animations;
};

const ArtCase kArt[] = {
    {"giraffe", {"idle", "walk", "happy"}},
    {"snail", {"idle", "Skill", "happy", "die"}},
    {"blovi", {"idle", "spin", "win"}},
    {"lava_figure", {"idle", "walk", "jump1", "sleep", "die", "hurt", "skill", "win"}},
    {"umbrella_prop", {"faling"}},
    {"bumbi_boom", {"boom"}},
};

// GoogleTest finds this function by the argument's type and prints the skeleton's name in failure
// messages instead of raw bytes.
void PrintTo(const ArtCase& a, std::ostream* os) {
    *os << a.skeleton;
}

std::map<std::string, fs::path> Svgs() {
    std::map<std::string, fs::path> m;
    // Keyed by file name without folder or extension, since attachments name a picture and not its
    // path. Of two pictures with the same name, the one visited last stays.
    for (auto& e : fs::recursive_directory_iterator(fs::path(QUILLO_ASSETS_DIR) / "art"))
        if (e.is_regular_file() && e.path().extension() == ".svg") m[e.path().stem().string()] = e.path();
    return m;
}

bool SvgSize(const fs::path& p, float& w, float& h) {
    // Expects width before height and plain numbers: width="64" matches, width="64px" does not.
    // Without a match w and h stay unchanged.
    static const std::regex size(R"re(<svg[^>]*\swidth="([0-9.]+)"[^>]*\sheight="([0-9.]+)")re");
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    std::smatch m;
    if (!std::regex_search(text, m, size)) return false;
    w = std::stof(m[1].str());
    h = std::stof(m[2].str());
    return true;
}

class CompanionArtTest : public ::testing::TestWithParam<ArtCase> {
protected:
    void SetUp() override {
        qe::SetAssetRoot(QUILLO_ASSETS_DIR);
        qe::SkeletonData::ClearCache();
    }
};

TEST_P(CompanionArtTest, HasTheAnimationsItsFigurePlaysAndEveryPartIsDrawnAtItsSize) {
    auto d = qe::SkeletonData::Load(GetParam().skeleton);
    ASSERT_NE(d, nullptr);
    for (const char* name : GetParam().animations)
        EXPECT_NE(d->FindAnimation(name), nullptr) << GetParam().skeleton << " lacks \"" << name << "\"";
    const auto svgs = Svgs();
    // Counting the attachments keeps a skeleton without any from passing because the loops had
    // nothing to check.
    int parts = 0;
    for (auto& skin : d->skins)
        for (auto& slot : skin.attachments)
            for (auto& [name, att] : slot) {
                auto it = svgs.find(att.region);
                ASSERT_NE(it, svgs.end()) << skin.name << "/" << name << ": no picture " << att.region;
                float w = 0, h = 0;
                ASSERT_TRUE(SvgSize(it->second, w, h)) << it->second;
                // One skeleton unit is 100 picture units, so a width of 0.64 needs an SVG 64 wide,
                // give or take half a unit.
                EXPECT_NEAR(att.width * 100, w, 0.5f) << att.region;
                EXPECT_NEAR(att.height * 100, h, 0.5f) << att.region;
                ++parts;
            }
    EXPECT_GT(parts, 0);
}

INSTANTIATE_TEST_SUITE_P(Companions, CompanionArtTest, ::testing::ValuesIn(kArt),
                         [](const auto& info) { return std::string(info.param.skeleton); });

}  // namespace
