#pragma once
#include <string>
#include <vector>

#include "levels/level_solver.hpp"

namespace quillo {

// The difficulty table of the levels the solver measured: per level the share
// of candidate plays that win, the shortest win and a score from 1 (a gift) to
// 10 (nothing simple wins), and a warning for every run of five hard levels.
struct DifficultyCurve final {
    static constexpr int kHard = 7;     // a score this high is a hard level
    static constexpr int kHardRun = 5;  // this many hard levels in a row is a warning

    struct Row {
        std::string file, number;  // number: the player's number ("12" for 11.json)
        int candidates = 0, won = 0;
        double share = 0, shortestWin = -1;
        int score = 0;
        bool passes = false;
    };
    std::vector<Row> rows;
    std::vector<std::string> warnings;

    // Few winning plays make a level hard (each halving of the share a step); a long shortest win a little
    // harder.
    static int Score(double share, double shortestWin);
    static DifficultyCurve From(const std::vector<LevelReport>& reports);
    // Reads the list `quillo-levels solve --json` writes; false with error when it is not one.
    static bool ReadReports(const std::string& path, std::vector<LevelReport>& out, std::string& error);
    std::string Markdown() const;
};

}  // namespace quillo
