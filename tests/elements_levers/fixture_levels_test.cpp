#include "fixture_levels.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "levels/level_contract.hpp"

namespace {

std::string Stem(const std::string& f) {
    return std::filesystem::path(f).stem().string();
}

TEST(LeverFixtureLevels, EveryElementHasALevel) {
    std::set<std::string> names;
    for (const auto& f : FixtureLevels("levers")) names.insert(Stem(f));
    for (const char* element : {"lever", "buttonlever", "stock_btn", "lever_wheel", "wheel", "door_btn",
                                "stone_big", "stone_bridge", "jail"})
        EXPECT_TRUE(names.count(element)) << "no fixture level for " << element;
}

// Each element's level meets the level contract, is won by its recorded
// solution and lost by its wrong order, played as the map opens a level.
class LeverFixtureLevel : public ::testing::TestWithParam<std::string> {};

TEST_P(LeverFixtureLevel, MeetsTheContractWinsAndLoses) {
    EXPECT_EQ(quillo::LevelContract::CheckFile(GetParam()), std::vector<std::string>{});
    ExpectRecordedOutcomes(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Levers, LeverFixtureLevel, ::testing::ValuesIn(FixtureLevels("levers")),
                         [](const auto& info) { return Stem(info.param); });

}  // namespace
