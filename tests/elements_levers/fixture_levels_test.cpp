#include "fixture_levels.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "play/level_contract.hpp"

// One small level per element, each won by its recorded solution and lost by
// its wrong order, played through the game as the map opens a level.
TEST(LeverFixtureLevels, EveryElementHasALevelThatMeetsTheContractWinsAndLoses) {
    const std::vector<std::string> files = FixtureLevels("levers");
    std::set<std::string> names;
    for (const auto& f : files) names.insert(std::filesystem::path(f).stem().string());
    for (const char* element : {"lever", "buttonlever", "stock_btn", "lever_wheel", "wheel", "door_btn",
                                "stone_big", "stone_bridge", "jail"})
        EXPECT_TRUE(names.count(element)) << "no fixture level for " << element;
    for (const auto& f : files) {
        SCOPED_TRACE(f);
        EXPECT_EQ(quillo::LevelContract::CheckFile(f), std::vector<std::string>{});
        ExpectRecordedOutcomes(f);
    }
}
