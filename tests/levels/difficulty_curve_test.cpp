/*
 * Pins down how a level's score grows from the share of winning plays and the time of the shortest
 * win, and how a list of reports becomes rows, warnings and a Markdown table. The reports are
 * filled in by hand, so no level is played here.
 */
#include "levels/difficulty_curve.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quillo::DifficultyCurve;

TEST(DifficultyCurve, FewWinsAndLongWinsScoreHigher) {
    struct Case {
        double share, shortest;
        int score;
    };
    // At a share of 0.5, going from 5 s to 20 s lifts the score from 2 to 4; at 20 s, dropping the
    // share to 0.1 lifts it to 7. A share of 0 comes with a shortest win of -1 and scores 10.
    for (const Case& c : {Case{1.0, 3.0, 1}, Case{0.5, 5.0, 2}, Case{0.5, 20.0, 4}, Case{0.1, 20.0, 7},
                          Case{1.0 / 64, 5.0, 8}, Case{0.0, -1.0, 10}, Case{0.02, 60.0, 10}}) {
        SCOPED_TRACE(std::to_string(c.share) + " " + std::to_string(c.shortest));
        EXPECT_EQ(DifficultyCurve::Score(c.share, c.shortest), c.score);
    }
}

quillo::LevelReport Report(int index, int won, int candidates, double shortest) {
    quillo::LevelReport r;
    r.file = "assets/levels/" + std::to_string(index) + ".json";
    r.won = won;
    r.candidates = candidates;
    r.shortestWin = shortest;
    return r;
}

// Five hard levels in a row are flagged once, by their player numbers; four are not.
TEST(DifficultyCurve, AFiveLevelRunOfHardLevelsIsFlagged) {
    std::vector<quillo::LevelReport> reports;
    // The second run is six levels long, indices 5 to 10, yet the one warning expected names its
    // first five, player numbers 6 to 10.
    const int hard[] = {1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1};
    for (int i = 0; i < 11; ++i) reports.push_back(hard[i] ? Report(i, 1, 40, 12) : Report(i, 20, 40, 4));
    reports[3].failures.push_back("no candidate play wins");
    const DifficultyCurve c = DifficultyCurve::From(reports);
    ASSERT_EQ(c.rows.size(), 11u);
    EXPECT_GE(c.rows[0].score, DifficultyCurve::kHard);
    EXPECT_LT(c.rows[4].score, DifficultyCurve::kHard);
    ASSERT_EQ(c.warnings.size(), 1u);
    EXPECT_EQ(c.warnings[0].rfind("levels 6 to 10 are 5 hard levels in a row", 0), 0u) << c.warnings[0];

    const std::string md = c.Markdown();
    // 1 of 40 is 2.5 %, which the table prints as 2 %. A failure changes the last cell to FAIL and
    // leaves the score at 8.
    EXPECT_NE(md.find("| 1 | 0.json | 1/40 | 2 % | 12.0 s | 8 | pass |"), std::string::npos) << md;
    EXPECT_NE(md.find("| 4 | 3.json | 1/40 | 2 % | 12.0 s | 8 | FAIL |"), std::string::npos) << md;
    EXPECT_NE(md.find("- levels 6 to 10"), std::string::npos);
}

}  // namespace
