// One small level per enemy kind, played through the game's level replay as
// the map opens it: its solution gets the hero past or kills the enemy, its
// wrong order feeds the hero to it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "fixture_levels.hpp"

namespace {

class EnemyLevels : public ::testing::TestWithParam<std::string> {};

TEST_P(EnemyLevels, SolutionWinsAndWrongOrderLoses) {
    ExpectRecordedOutcomes(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Enemies, EnemyLevels, ::testing::ValuesIn(FixtureLevels("enemies")),
                         [](const auto& info) { return std::filesystem::path(info.param).stem().string(); });

TEST(EnemyLevelList, EveryEnemyKindHasALevel) {
    std::set<std::string> kinds;
    for (const auto& f : FixtureLevels("enemies")) kinds.insert(std::filesystem::path(f).stem().string());
    EXPECT_EQ(kinds, (std::set<std::string>{"plant_snap", "plant_lurk", "spider_group", "spider_one",
                                            "spider_two", "worm", "stone_monster"}));
}

}  // namespace
