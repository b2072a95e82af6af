#include "fixture_levels.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "levels/level_contract.hpp"

namespace {

std::string Stem(const std::string& f) {
    return std::filesystem::path(f).stem().string();
}

TEST(PortalFixtureLevels, EveryElementHasALevel) {
    std::set<std::string> names;
    for (const auto& f : FixtureLevels("portals")) names.insert(Stem(f));
    for (const char* element :
         {"portal", "potral_in_out", "spin_portal", "spring_manager", "gravitation_button", "spawn_bubble"})
        EXPECT_TRUE(names.count(element)) << "no fixture level for " << element;
}

// Each element's level meets the level contract, is won by its recorded
// solution and lost by its wrong order, played as the map opens a level.
class PortalFixtureLevel : public ::testing::TestWithParam<std::string> {};

TEST_P(PortalFixtureLevel, MeetsTheContractWinsAndLoses) {
    EXPECT_EQ(quillo::LevelContract::CheckFile(GetParam()), std::vector<std::string>{});
    ExpectRecordedOutcomes(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Portals, PortalFixtureLevel, ::testing::ValuesIn(FixtureLevels("portals")),
                         [](const auto& info) { return Stem(info.param); });

}  // namespace
