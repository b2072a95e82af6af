/*
 * Runs the game binary repeatedly on one data folder, ends runs with SIGKILL, and checks the saved
 * store against the journal of its commits. For each run the parent writes a script, forks and
 * executes the game, waits for it to end, then replays the new part of the journal into the
 * expected store. What is on disk must equal that expectation, or the expectation plus the single
 * commit still in doubt. The expectation and the journal offset carry over between runs, so each
 * run builds on what the earlier ones left.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/prefs/prefs.hpp"

namespace fs = std::filesystem;
using nlohmann::json;
using qe::Prefs;

namespace {

using Store = std::map<std::string, Prefs::Entry>;

// One commit of the store's crash-test journal.
struct Commit {
    // Kept in journal order: when a commit writes one key twice, Apply lets the later write win.
    std::vector<std::pair<std::string, std::optional<Prefs::Entry>>> writes;  // nullopt: deleted
};

void Apply(Store& s, const Commit& c) {
    for (const auto& [key, e] : c.writes) {
        if (e)
            s[key] = *e;
        else
            s.erase(key);
    }
}

// Reads the journal from `offset`: acknowledged commits go into `acked`; a
// commit that was begun but not acknowledged comes back as the one in doubt.
std::optional<Commit> ReadJournal(const std::string& text, size_t offset, Store& acked) {
    // Records gather in `writes` until a P line moves them to `begun`, and a C line then applies
    // `begun`. Records after the last P belong to no begun commit and are dropped, so a journal of
    // S, P, C, S yields the first S in `acked` and nothing in doubt.
    Commit writes, begun;
    bool inDoubt = false;
    size_t i = offset;
    auto word = [&]() {
        size_t sp = text.find_first_of(" \n", i);
        if (sp == std::string::npos) sp = text.size();
        std::string w = text.substr(i, sp - i);
        i = sp + 1;
        return w;
    };
    while (i < text.size()) {
        const char tag = text[i];
        // A marker counts only with its newline. A C cut off before it matches no record form,
        // ends the loop and leaves its commit in doubt.
        if ((tag == 'P' || tag == 'C') && i + 1 < text.size() && text[i + 1] == '\n') {
            i += 2;
            if (tag == 'P') {
                begun = std::move(writes);
                writes = {};
                inDoubt = true;
            } else {
                Apply(acked, begun);
                begun = {};
                inDoubt = false;
            }
            continue;
        }
        if (text.compare(i, 2, "D ") == 0) {
            i += 2;
            // The newline is looked for before word() runs, so a key cut short is never taken for
            // a whole one.
            const size_t nl = text.find('\n', i);
            if (nl == std::string::npos) break;  // cut off by the kill
            writes.writes.push_back({word(), std::nullopt});
            continue;
        }
        if (text.compare(i, 2, "S ") != 0) break;
        i += 2;
        Prefs::Entry e;
        e.key = word();
        const std::string type = word();
        // A type that ran to the end of the text leaves i past it: the record was cut off before
        // its value.
        if (i > text.size()) break;
        e.type = Prefs::Type(std::stoi(type));
        if (e.type == Prefs::Type::String) {
            const size_t colon = text.find(':', i);
            if (colon == std::string::npos) break;
            const size_t n = std::stoul(text.substr(i, colon - i));
            // Strings carry their length, so they may hold spaces and newlines. For "3:a b" plus
            // newline, n is 3 and the newline must sit at colon + 4; if the text ends there, the
            // record was cut off.
            if (colon + 1 + n >= text.size()) break;
            e.s = text.substr(colon + 1, n);
            i = colon + 1 + n + 1;
        } else {
            const size_t nl = text.find('\n', i);
            // Without the newline, a 123 cut down to 12 would pass for a complete number.
            if (nl == std::string::npos) break;
            const std::string v = text.substr(i, nl - i);
            i = nl + 1;
            if (e.type == Prefs::Type::Int)
                e.i = int32_t(std::stol(v));
            else
                e.f = std::strtof(v.c_str(), nullptr);
        }
        writes.writes.push_back({e.key, e});
    }
    if (inDoubt) return begun;
    return std::nullopt;
}

bool Same(const Prefs::Entry& a, const Prefs::Entry& b) {
    if (a.type != b.type) return false;
    switch (a.type) {
        case Prefs::Type::Int:
            return a.i == b.i;
        case Prefs::Type::Float:
            // NaN is unequal to itself, so without the second test a stored NaN would look like a
            // lost write.
            return a.f == b.f || (std::isnan(a.f) && std::isnan(b.f));
        case Prefs::Type::String:
            return a.s == b.s;
    }
    return false;
}

bool Same(const Store& a, const Store& b, std::string& diff) {
    for (const auto& [k, e] : a)
        if (!b.count(k) || !Same(e, b.at(k))) {
            diff = "key " + k;
            return false;
        }
    // Called with the disk contents as `a`, this loop reports keys that the commits hold and the
    // store lacks.
    for (const auto& [k, e] : b)
        if (!a.count(k)) {
            diff = "extra key " + k;
            return false;
        }
    return true;
}

Store ReadStore(const fs::path& dir) {
    Store s;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns void.
    EXPECT_TRUE(Prefs::Open(dir.string()));
    for (const auto& e : Prefs::All()) s[e.key] = e;
    Prefs::Close();
    return s;
}

// Two hundred runs of scripted play on one data folder, each ended by a kill:
// at a random moment, by the script, or right after the store wrote a win
// ("Level") or hearts ("Heath"). After every kill the store holds exactly the
// commits it acknowledged (plus, at most, the one it was making), and no
// half of a change: every level below the frontier is won.
TEST(KillLoop, TwoHundredKillsLoseNoAcknowledgedWrite) {
    const fs::path dir = fs::temp_directory_path() / ("quillo_kill_loop_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const fs::path journal = dir / "journal.txt";
    const fs::path script = dir / "script.json";
    Store acked;
    size_t offset = 0;
    int kills = 0, injected = 0;
    // The fixed seed repeats the modes and scripts, but not the moment at which a timed kill
    // lands.
    std::mt19937 rng(2026);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int run = 0; run < 200; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const int mode = pick(0, 9);  // 0-2 script kill, 3-5 timed kill, 6-7 "Level", 8 "Heath", 9 no kill
        // The boot takes a player who has won a level to the home screen, whose play leads on.
        json steps = json::array();
        if (acked.count("LevelHere") && acked.at("LevelHere").i > 0) {
            steps.push_back({{"until", {{"scene", 1}}}, {"timeout", 30}});
            steps.push_back({{"call", "loading.onPlay"}});
        }
        steps.push_back({{"until", {{"scene", 3}}}, {"timeout", 30}});
        const int actions = pick(3, 10);
        for (int a = 0; a < actions; ++a) {
            switch (pick(0, 4)) {
                case 0:
                case 1:
                    steps.push_back({{"call", "CanvasManager.getlevelForWin"}});
                    break;
                case 2:
                    steps.push_back({{"call", "CanvasManager.SetHeath"}, {"args", {pick(0, 1) ? 1 : -1}}});
                    break;
                case 3:
                    steps.push_back({{"pause", true}});
                    steps.push_back({{"sleep", pick(0, 3600)}});
                    steps.push_back({{"pause", false}});
                    break;
                default:
                    steps.push_back({{"frames", pick(1, 60)}});
                    break;
            }
        }
        // Positions run from 1 to the step count, so the kill never precedes the first wait; with
        // 5 steps, a pick of 5 appends it.
        if (mode <= 2) steps.insert(steps.begin() + pick(1, int(steps.size())), json{{"kill", true}});
        // Headless play outruns a timed kill: keep the run going until it lands.
        if (mode >= 3 && mode <= 5) steps.push_back({{"frames", 200000}});
        // The temporary stream closes at the end of this statement, so the script is complete
        // before the fork.
        std::ofstream(script) << steps.dump();

        pid_t child = fork();
        // A failed fork must stop here, since kill(-1, ...) below would signal every process this
        // user may signal.
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Set after the fork, these variables stay out of the parent's environment, where
            // ReadStore opens the store too.
            setenv("QE_PREFS_JOURNAL", journal.c_str(), 1);
            if (mode == 6 || mode == 7 || mode == 8) {
                setenv("QE_PREFS_KILL_AT", mode == 8 ? "Heath" : "Level", 1);
                // This draw advances only the child's copy of the generator; the parent's sequence
                // does not move.
                setenv("QE_PREFS_KILL_AT_NTH", std::to_string(pick(1, 3)).c_str(), 1);
            }
            freopen("/dev/null", "w", stderr);
            freopen("/dev/null", "w", stdout);
            execl(QUILLO_BINARY, QUILLO_BINARY, "--headless", "--seed", "1", "--data-dir",
                  (dir / "data").c_str(), "--script", script.c_str(), static_cast<char*>(nullptr));
            // Reached only if execl failed. _exit keeps the child from running the parent's exit
            // handlers, and 127 fails the status check below.
            _exit(127);
        }
        if (mode >= 3 && mode <= 5) {
            usleep(useconds_t(pick(20, 700)) * 1000);
            // A child that has already exited stays a zombie until waitpid, so its pid cannot have
            // passed to another process.
            kill(child, SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        // Exit code 0 is accepted in every mode, as a planned kill may not land before the script
        // ends. The message shows a signal as a negative number.
        ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "the run failed: " << (WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status)) << " "
            << steps.dump();
        kills += killed || mode <= 2;
        injected += killed && mode >= 6 && mode <= 8;

        std::ifstream in(journal, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::optional<Commit> doubt = ReadJournal(text, offset, acked);
        // The next run's records are read from here, past any tail this kill cut off.
        offset = text.size();

        const Store actual = ReadStore(dir / "data");
        std::string diff;
        // A match means that a commit in doubt, if there is one, changed nothing on disk, and it
        // is dropped.
        if (!Same(actual, acked, diff)) {
            ASSERT_TRUE(doubt.has_value()) << "the store differs from what it acknowledged: " << diff;
            Store withDoubt = acked;
            Apply(withDoubt, *doubt);
            ASSERT_TRUE(Same(actual, withDoubt, diff)) << "the store holds part of a commit: " << diff;
            acked = withDoubt;  // it was made; the kill only beat its acknowledgement
        }
        // A "Level" of 3 requires Win_Lv_0, Win_Lv_1 and Win_Lv_2.
        const int frontier = actual.count("Level") ? actual.at("Level").i : 0;
        for (int n = 0; n < frontier; ++n)
            ASSERT_TRUE(actual.count("Win_Lv_" + std::to_string(n)))
                << "frontier " << frontier << " without win " << n;
        ASSERT_GE(actual.count("Heath") ? actual.at("Heath").i : 0, 0);
    }
    // Nine modes in ten plan a kill, about 180 of 200 runs, and three in ten plan one at a store
    // write, about 60. The lower bounds leave room for kills that never land.
    EXPECT_GE(kills, 150);
    EXPECT_GE(injected, 30) << "kills right after a win or a heart write";
    EXPECT_GE(acked.count("Level") ? acked.at("Level").i : 0, 20) << "play moved the frontier on";
    // A failed ASSERT returns before this line and leaves the folder, journal and script on disk.
    fs::remove_all(dir);
}

}  // namespace
