// quillo-levels: checks level templates against the contract every level must
// meet, replays and searches their plays, tabulates their difficulty and draws
// their thumbnails and contact sheets.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "levels/contact_sheet.hpp"
#include "levels/difficulty_curve.hpp"
#include "levels/level_contract.hpp"
#include "levels/level_replay.hpp"
#include "levels/level_solver.hpp"
#include "platform/core/log.hpp"

namespace {

void Usage() {
    std::fprintf(
        stderr,
        "usage: quillo-levels validate FILE...\n"
        "       quillo-levels replay [--wrong-order] [--stretch F] FILE...\n"
        "       quillo-levels solve [--max N] [--jobs N] [--checks-only] [--json OUT] FILE...\n"
        "       quillo-levels curve [--out CURVE.md] [--max N] [--jobs N] FILE... | --from SOLVE.json\n"
        "       quillo-levels sheet OUT.png FILE...\n"
        "       quillo-levels thumbnail FILE OUT.png\n"
        "       quillo-levels play FILE [WxH]      (opens it in a window to play by hand)\n");
}

// Checks every file even after a bad one, printing one "ok" line or all of that file's errors, and
// returns 1 if any file had errors.
int Validate(const std::vector<std::string>& files) {
    int bad = 0;
    for (const auto& f : files) {
        auto errors = quillo::LevelContract::CheckFile(f);
        if (errors.empty()) {
            std::printf("ok %s\n", f.c_str());
            continue;
        }
        ++bad;
        for (const auto& e : errors) std::printf("%s\n", e.c_str());
    }
    return bad ? 1 : 0;
}

// A solution must win; a wrong order must lose.
int Replay(const std::vector<std::string>& files, bool wrongOrder, double stretch) {
    int bad = 0;
    for (const auto& f : files) {
        nlohmann::json actions;
        std::string error;
        // The same level file holds both action lists, and the mode picks the key. A list that
        // cannot be read counts as bad in either mode, so a missing wrong order does not pass as a
        // loss.
        if (!quillo::LevelReplay::ReadActions(f, wrongOrder ? "wrongOrder" : "solution", actions, error)) {
            std::printf("LOSE %s: %s\n", f.c_str(), error.c_str());
            ++bad;
            continue;
        }
        if (stretch != 1.0) actions = quillo::LevelReplay::Stretch(actions, stretch);
        quillo::ReplayResult r = quillo::LevelReplay::Run(f, actions);
        if (!r.error.empty()) {
            std::printf("LOSE %s: %s\n", f.c_str(), r.error.c_str());
            ++bad;
        } else if (r.won) {
            // The printed word is the outcome of the play, not the verdict: in wrong-order mode a
            // WIN line counts as bad.
            std::printf("WIN %s (%.1f s)\n", f.c_str(), r.seconds);
            if (wrongOrder) ++bad;
        } else {
            std::printf("LOSE %s: %s\n", f.c_str(),
                        r.lost ? "lost" : "neither won nor lost within the time limit");
            // A wrong order passes only on a real loss. Running into the time limit is bad in both
            // modes.
            if (!wrongOrder || !r.lost) ++bad;
        }
    }
    return bad ? 1 : 0;
}

// Options shared by solve and curve; false on a malformed one.
bool TakeSolveOption(std::vector<std::string>& args, size_t& i, quillo::SolveOptions& o) {
    // Reads the value after the option and moves i past both, but only on success. Trailing
    // characters as in "12x", an empty string and values outside 1 to 100000 are refused; a number
    // too big for long is clamped by strtol and fails the range test.
    auto number = [&](int& out) {
        if (i + 1 >= args.size()) return false;
        char* end = nullptr;
        const long v = std::strtol(args[i + 1].c_str(), &end, 10);
        if (!end || *end || v < 1 || v > 100000) return false;
        out = int(v);
        i += 2;
        return true;
    };
    if (args[i] == "--max") return number(o.maxCandidates);
    if (args[i] == "--jobs") return number(o.workers);
    if (args[i] == "--checks-only") {
        // Takes no value, so i moves by one. Curve looks at this flag to refuse the option.
        o.search = false;
        ++i;
        return true;
    }
    return false;
}

// Levels done and the time left, on one rewritten line, when a person watches.
void ShowProgress(quillo::SolveOptions& o) {
    // With stderr going to a file or a pipe no callback is set, which keeps the rewritten lines
    // out of logs.
    if (!isatty(STDERR_FILENO)) return;
    const auto start = std::chrono::steady_clock::now();
    // start is captured by value because the callback outlives this function.
    o.progress = [start](int done, int total, int levels, int levelTotal) {
        const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Assumes the remaining replays take the average time so far: 20 of 100 done in 10 s gives
        // 10 / 20 * 80 = 40 s. Before the first is done there is no average, so it shows 0.
        const double left = done ? spent / done * (total - done) : 0;
        // The carriage return rewrites the same line, and the trailing spaces cover the end of a
        // slightly longer previous one.
        std::fprintf(stderr, "\r  %d/%d levels, %d/%d replays, about %.0f s left   ", levels, levelTotal,
                     done, total, left);
        if (done == total) std::fprintf(stderr, "\n");
        std::fflush(stderr);
    };
}

// Takes the options by value, so the progress callback is attached to this copy and not to the
// caller's.
std::vector<quillo::LevelReport> RunSolve(const std::vector<std::string>& files, quillo::SolveOptions o) {
    ShowProgress(o);
    return quillo::LevelSolver::Solve(files, o);
}

bool WriteJson(const std::string& path, const std::vector<quillo::LevelReport>& reports) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& r : reports) out.push_back(r.ToJson());
    std::ofstream f(path);
    f << out.dump(1) << "\n";
    // A file that could not be opened leaves the stream failed, so it shows up here as false too.
    return bool(f);
}

// Options and files may come in any order. Returns 2 for bad arguments, and 1 if a level fails or
// the JSON cannot be written.
int Solve(std::vector<std::string> args) {
    quillo::SolveOptions o;
    std::string json;
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size();) {
        // A --json without a value falls through to TakeSolveOption, which does not know it, and
        // so ends in the usage text.
        if (args[i] == "--json" && i + 1 < args.size()) {
            json = args[i + 1];
            i += 2;
        } else if (args[i].rfind("--", 0) == 0) {
            if (!TakeSolveOption(args, i, o)) {
                Usage();
                return 2;
            }
        } else {
            files.push_back(args[i++]);
        }
    }
    if (files.empty()) {
        Usage();
        return 2;
    }
    const auto reports = RunSolve(files, o);
    int bad = 0;
    for (const auto& r : reports) {
        std::fputs(quillo::LevelSolver::Format(r).c_str(), stdout);
        if (!r.failures.empty()) ++bad;
    }
    std::printf("%zu levels, %d failing\n", reports.size(), bad);
    // The reports are written even when levels fail, so the failures can be studied from the file.
    if (!json.empty() && !WriteJson(json, reports)) {
        std::fprintf(stderr, "cannot write %s\n", json.c_str());
        return 1;
    }
    return bad ? 1 : 0;
}

// Builds the curve from fresh solves of the given files or, with --from, from saved reports
// without solving anything. Warnings are printed but do not change the exit status.
int Curve(std::vector<std::string> args) {
    quillo::SolveOptions o;
    std::string out = std::string(QUILLO_ASSETS_DIR) + "/levels/CURVE.md", from;
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size();) {
        if ((args[i] == "--out" || args[i] == "--from") && i + 1 < args.size()) {
            (args[i] == "--out" ? out : from) = args[i + 1];
            i += 2;
        } else if (args[i].rfind("--", 0) == 0) {
            // --checks-only parses correctly but turns the search off, and is refused here for
            // that reason.
            if (!TakeSolveOption(args, i, o) || !o.search) {
                Usage();
                return 2;
            }
        } else {
            files.push_back(args[i++]);
        }
    }
    std::vector<quillo::LevelReport> reports;
    // --from wins: level files named beside it are not solved.
    if (!from.empty()) {
        std::string error;
        if (!quillo::DifficultyCurve::ReadReports(from, reports, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    } else if (!files.empty()) {
        reports = RunSolve(files, o);
    } else {
        Usage();
        return 2;
    }
    const quillo::DifficultyCurve curve = quillo::DifficultyCurve::From(reports);
    std::ofstream f(out);
    f << curve.Markdown();
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("wrote %s (%zu levels)\n", out.c_str(), curve.rows.size());
    for (const std::string& w : curve.warnings) std::printf("warning: %s\n", w.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        Usage();
        return 2;
    }
    // Echo is off for all commands except play, which turns it on again below.
    qe::SetLogEcho(false);
    const std::string cmd = args[0];
    args.erase(args.begin());
    // A command with too few arguments matches no branch and reaches the usage text at the end.
    if (cmd == "validate" && !args.empty()) return Validate(args);
    if (cmd == "replay") {
        bool wrongOrder = false;
        double stretch = 1.0;
        // Replay options must come before the files: the loop stops at the first argument without
        // "--", and anything later is taken as a file name.
        while (!args.empty() && args[0].rfind("--", 0) == 0) {
            if (args[0] == "--wrong-order") {
                wrongOrder = true;
                args.erase(args.begin());
            } else if (args[0] == "--stretch" && args.size() > 1) {
                char* end = nullptr;
                stretch = std::strtod(args[1].c_str(), &end);
                // Written as a negated range so that NaN, which strtod accepts and which fails
                // every comparison, is refused along with 0 and values above 10.
                if (!end || *end || !(stretch > 0 && stretch <= 10)) {
                    Usage();
                    return 2;
                }
                args.erase(args.begin(), args.begin() + 2);
            } else {
                Usage();
                return 2;
            }
        }
        if (!args.empty()) return Replay(args, wrongOrder, stretch);
    }
    if (cmd == "solve") return Solve(args);
    if (cmd == "curve") return Curve(args);
    if (cmd == "sheet" && args.size() >= 2) {
        // The output comes first and is removed, leaving just the level files in args.
        const std::string out = args[0];
        args.erase(args.begin());
        std::string error;
        if (quillo::ContactSheet::Write(out, args, {}, error)) {
            std::printf("ok %s (%zu levels)\n", out.c_str(), args.size());
            return 0;
        }
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (cmd == "play" && (args.size() == 1 || args.size() == 2)) {
        quillo::ReplayOptions options;
        // Without a size argument the defaults of ReplayOptions stay. With one, both numbers must
        // be read, so "1280x720" works and "1280" gives the usage text.
        if (args.size() == 2 && std::sscanf(args[1].c_str(), "%dx%d", &options.width, &options.height) != 2) {
            Usage();
            return 2;
        }
        qe::SetLogEcho(true);
        std::string error;
        if (quillo::LevelReplay::Play(args[0], options, error)) return 0;
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (cmd == "thumbnail" && args.size() == 2) {
        std::string error;
        if (quillo::LevelReplay::Thumbnail(args[0], args[1], {}, error)) {
            std::printf("ok %s\n", args[1].c_str());
            return 0;
        }
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    Usage();
    return 2;
}
