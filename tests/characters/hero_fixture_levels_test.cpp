#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "fixture_levels.hpp"
#include "levels/level_contract.hpp"

namespace {

std::string Stem(const std::string& f) {
    return std::filesystem::path(f).stem().string();
}

TEST(HeroFixtureLevels, EveryFigureHasALevel) {
    std::set<std::string> names;
    for (const auto& f : FixtureLevels("heroes")) names.insert(Stem(f));
    for (const char* figure : {"umbrella", "bumbi", "girafe", "snail", "extra", "blovi"})
        EXPECT_TRUE(names.count(figure)) << "no fixture level for " << figure;
}

// Each figure's level meets the level contract, is won by its recorded
// solution and lost by its wrong order, played as the map opens a level.
class HeroFixtureLevel : public ::testing::TestWithParam<std::string> {};

TEST_P(HeroFixtureLevel, MeetsTheContractWinsAndLoses) {
    EXPECT_EQ(quillo::LevelContract::CheckFile(GetParam()), std::vector<std::string>{});
    ExpectRecordedOutcomes(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Heroes, HeroFixtureLevel, ::testing::ValuesIn(FixtureLevels("heroes")),
                         [](const auto& info) { return Stem(info.param); });

}  // namespace
