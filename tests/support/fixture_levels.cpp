/*
 * Lists the level files of a family and replays the two recorded runs of a file, reporting
 * mismatches as gtest failures.
 */
#include "fixture_levels.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/log.hpp"
#include "levels/level_replay.hpp"

namespace fs = std::filesystem;

std::vector<std::string> FixtureLevels(const std::string& family) {
    std::vector<std::string> files;
    const fs::path dir = fs::path(QUILLO_FIXTURES_DIR) / "levels" / family;
    // The error code turns a missing folder into an empty list instead of an exception.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") files.push_back(e.path().string());
    // Directory order is unspecified; sorting keeps the test order stable.
    std::sort(files.begin(), files.end());
    return files;
}

void ExpectRecordedOutcomes(const std::string& levelFile) {
    for (const char* key : {"solution", "wrongOrder"}) {
        nlohmann::json actions;
        std::string err;
        if (!quillo::LevelReplay::ReadActions(levelFile, key, actions, err)) {
            ADD_FAILURE() << levelFile << ": " << err;
            // The other recording is still played.
            continue;
        }
        qe::SetLogEcho(false);
        const quillo::ReplayResult r = quillo::LevelReplay::Run(levelFile, actions);
        qe::SetLogEcho(true);
        // wrongOrder must end in a loss, so a run that ends neither way fails too.
        const bool mustWin = std::string(key) == "solution";
        EXPECT_EQ(r.error, "") << levelFile << " " << key;
        EXPECT_EQ(r.won, mustWin) << levelFile << " " << key << " after " << r.seconds << " s";
        EXPECT_EQ(r.lost, !mustWin) << levelFile << " " << key << " after " << r.seconds << " s";
    }
}
