#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace quillo {

struct SolveOptions {
    int maxCandidates = 64;  // per level; above it, a seeded sample of the plays
    int workers = 0;         // processes at a time; 0: the machine's cores
    double settle = 1.5;     // game seconds after each tap or swipe
    double walk = 6.0;       // seconds the walk button is held at the end of a play
    double tail = 4.0;       // seconds after the last action before a play counts as undecided
    double idle = 30.0;      // the do-nothing run
    double stretch = 1.2;    // the solution must still win with every wait this much longer
    bool search = true;      // false: only the recorded plays and the idle run (the suite's checks)
    // After each finished replay: replays done and in all, levels done and in all.
    std::function<void(int, int, int, int)> progress;
};

// One replay's outcome, as the solver reports it.
struct PlayOutcome {
    bool ran = false;  // false: the play could not be made (error says why)
    bool won = false, lost = false;
    double seconds = 0;
    std::string error;
    std::string Describe() const;  // "WIN 6.4 s", "LOSE 3.1 s", "no outcome", "error: ..."
};

struct LevelReport {
    std::string file;
    std::string error;  // the level could not be read
    int candidates = 0, won = 0, lost = 0;
    double shortestWin = -1;  // game seconds; -1: nothing won
    std::string shortestPlay;
    PlayOutcome idle, solution, wrongOrder, stretched;
    bool hasWrongOrder = false;
    std::vector<std::string> failures;  // why the level fails; empty: it passes

    double WinShare() const { return candidates ? double(won) / candidates : 0; }
    nlohmann::json ToJson() const;
    static LevelReport FromJson(const nlohmann::json& j);
};

// Searches the plays a player might try on a level: taps on its pins, hidden
// stars, buttons, levers, carriers, spiders and figures, swipes on its wheels,
// the action button, in every order (and every shorter selection), each
// followed by settling time, then walking the controlled figure each way. It
// replays each headless from the same start and judges the level: something
// must win, doing nothing must not, the recorded solution must win (also with
// every wait stretched) and the recorded wrong order must lose.
class LevelSolver final {
public:
    struct Candidate {
        std::string label;  // "PinWater, PinHero, walk right"
        nlohmann::json actions;
    };
    // The candidate plays of one level file, in a fixed order; false with error when it cannot be read.
    static bool Candidates(const std::string& levelFile, const SolveOptions& options,
                           std::vector<Candidate>& out, std::string& error);
    static std::vector<LevelReport> Solve(const std::vector<std::string>& files, const SolveOptions& options);
    // The report's lines for a person: one summary line, then one FAIL line per failure.
    static std::string Format(const LevelReport& r);
};

}  // namespace quillo
