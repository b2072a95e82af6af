/*
 * Launches the game binary as a separate process, feeds it a JSON script and judges it by its exit
 * code, report file, stored data and, in one case, its screenshot. Run writes the script, starts
 * the game and parses the report; tests that need a malformed script, other options or the process
 * id start the binary themselves. Files live in a folder of the test's own. Its data subfolder
 * survives between runs within a test, so a second run continues with what the first one stored.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Runs the real game binary headless on a script and reads its report.
class DriverTest : public ::testing::Test {
protected:
    // The process id and test name keep tests that run in parallel out of each other's files.
    // Removing the folder first clears leftovers from an earlier process that had the same id.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("quillo-driver-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    // Runs after a failed assertion too, so the script, report and stderr text of a failing test
    // are gone afterwards.
    void TearDown() override { fs::remove_all(dir_); }

    // Returns the game's exit code, or -1 when the command did not exit normally. The data folder
    // is not cleared, so prefs from an earlier call in the same test are still there. Seed, clock
    // and scene are fixed to make runs repeatable.
    int Run(const json& steps, json& report, const std::string& extra = "") {
        // The temporary stream is closed at the end of this statement, so the script is complete
        // on disk before the game opens it.
        std::ofstream(dir_ / "script.json") << steps.dump();
        // Without this, a run that wrote no report would be judged by the previous one.
        fs::remove(dir_ / "report.json");
        std::string cmd = std::string(QUILLO_BINARY) + " --headless --seed 1 --clock 2026-05-01T12:00:00" +
                          " --data-dir " + (dir_ / "data").string() + " --scene " + QUILLO_FIXTURES_DIR +
                          "/app/driver_scene.json --script " + (dir_ / "script.json").string() +
                          " --report " + (dir_ / "report.json").string() + " " + extra + " 2>" +
                          (dir_ / "stderr.txt").string();
        int status = std::system(cmd.c_str());
        std::ifstream in(dir_ / "report.json");
        // With exceptions turned off, a damaged report becomes a discarded value, and a missing
        // one becomes null, so the test fails on a check instead of throwing.
        report = in ? json::parse(in, nullptr, false) : json();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path dir_;
};

TEST_F(DriverTest, StepsRunOnTheGameTimelineAndTheReportShowsPrefs) {
    json report;
    int code = Run(json::parse(R"([
        {"setPref": {"key": "Coin", "int": 150}},
        {"setPref": {"key": "TimeHeath", "float": 12.5}},
        {"setPref": {"key": "inter_ad_config", "string": "{\"a\":1}"}},
        {"wait": 0.5},
        {"frames": 3},
        {"until": {"pref": {"key": "Coin", "equals": 150}}, "timeout": 1},
        {"call": "save.createFileDat", "on": "Keeper"},
        {"sleep": 3600},
        {"quit": true}
    ])"),
                   report);
    ASSERT_EQ(code, 0) << report.dump(2);
    EXPECT_FALSE(report.contains("error"));
    // Half a second is 30 frames at 60 per second, plus 3 from the frames step. The condition in
    // "until" already holds and the sleep of 3600 adds none, so neither the frame count nor the
    // seconds include it.
    EXPECT_EQ(report["frames"], 33);
    EXPECT_NEAR(report["seconds"].get<double>(), 33.0 / 60.0, 1e-3);
    // The type is compared along with the value, since int and float prefs are stored as distinct
    // kinds.
    EXPECT_EQ(report["prefs"]["Coin"], (json{{"type", "int"}, {"value", 150}}));
    EXPECT_EQ(report["prefs"]["TimeHeath"], (json{{"type", "float"}, {"value", 12.5}}));
    EXPECT_EQ(report["prefs"]["inter_ad_config"]["value"], "{\"a\":1}");
    // Left behind by the "call" step, which shows that the named operation really ran on the
    // Keeper object.
    EXPECT_TRUE(fs::exists(dir_ / "data" / "save.dat"));
}

TEST_F(DriverTest, TapGoesThroughPointerInputAndInspectReportsFields) {
    json report;
    int code = Run(json::parse(R"([
        {"tap": "OpenButton"},
        {"until": {"active": "Panel"}, "timeout": 1},
        {"inspect": "Camera"},
        {"call": "Button.SetInteractable", "args": [false], "on": "OpenButton"},
        {"inspect": "Button", "on": "OpenButton"}
    ])"),
                   report);
    ASSERT_EQ(code, 0) << report.dump(2);
    // Results are appended in script order: the camera first, then the button after its change.
    ASSERT_EQ(report["inspect"].size(), 2u);
    EXPECT_EQ(report["inspect"][0]["type"], "Camera");
    EXPECT_EQ(report["inspect"][0]["fields"]["orthographicSize"], 6.5);
    EXPECT_EQ(report["inspect"][1]["fields"]["interactable"], false);
}

TEST_F(DriverTest, TapAtAPointMissingTheButtonDoesNothing) {
    json report;
    int code =
        Run(json::parse(R"([{"tapAt": [40, 40]}, {"until": {"active": "Panel"}, "timeout": 0.3}])"), report);
    // The point lies off the button, so the panel stays closed and the wait runs out, which counts
    // as a failed step.
    EXPECT_NE(code, 0);
    EXPECT_NE(report["error"].get<std::string>().find("not met"), std::string::npos);
}

TEST_F(DriverTest, AFailedStepIsReportedWithANonZeroExit) {
    struct Case {
        const char* step;
        const char* message;
    };
    // Each step is paired with part of the message it must produce. The numeric cases lie outside
    // the accepted range: 1e20 and 100000000000 exceed a 32-bit int, whose maximum is 2147483647,
    // and 1e39 exceeds the largest float, about 3.4e38.
    const Case cases[] = {
        {R"({"call": "NoSuchType.Op"})", "no active NoSuchType"},
        {R"({"call": "save.NoSuchOp", "on": "Keeper"})", "no operation NoSuchOp"},
        {R"({"until": {"active": "Panel"}, "timeout": 0.2})", "not met in time"},
        {R"({"inspect": "Missing"})", "no active Missing"},
        {R"({"bogus": 1})", "unknown step"},
        // Past the caps and the types a step can carry: refused, never wrapped or run short.
        {R"({"frames": 1000000000000})", "frames takes a whole count"},
        {R"({"frames": -5})", "frames takes a whole count"},
        {R"({"wait": 1e300})", "wait takes seconds"},
        {R"({"setPref": {"key": "x", "int": 1e20}})", "fits 32 bits"},
        {R"({"setPref": {"key": "x", "int": 100000000000}})", "fits 32 bits"},
        {R"({"setPref": {"key": "x", "float": 1e39}})", "fits a float"},
        {R"({"kill": false})", "kill takes true"},
        {R"({"sleep": 1e300})", "sleep takes seconds"},
    };
    for (const auto& c : cases) {
        json report;
        int code =
            Run(json::array({json::parse(c.step), {{"setPref", {{"key", "after"}, {"int", 1}}}}}), report);
        EXPECT_NE(code, 0) << c.step;
        ASSERT_TRUE(report.contains("error")) << c.step;
        EXPECT_NE(report["error"].get<std::string>().find(c.message), std::string::npos) << report["error"];
        // The report carries the prefs even when the script failed, which makes this check
        // possible.
        EXPECT_FALSE(report["prefs"].contains("after")) << "steps after a failure do not run";
    }
}

// Scripts and command lines from outside: a clear line and a non-zero exit, never an abort.
TEST_F(DriverTest, HostileScriptsAndArgumentsExitWithAClearError) {
    const std::string bin = QUILLO_BINARY;
    const std::string data = " --headless --data-dir " + (dir_ / "data").string();
    const std::string report = " --report " + (dir_ / "r.json").string();
    // The lone byte 0xe9 is an accented letter in Latin-1 but an incomplete sequence in UTF-8,
    // which JSON requires. Binary mode writes it untouched.
    std::ofstream(dir_ / "latin1.json", std::ios::binary)
        << "[{\"setPref\": {\"key\": \"caf\xe9\", \"int\": 1}}]";
    // The brackets balance, so this is well-formed JSON; it is the depth of 100000 that must be
    // refused, before a recursive parser could exhaust the stack.
    std::ofstream(dir_ / "deep.json") << std::string(100000, '[') + std::string(100000, ']');
    std::ofstream(dir_ / "broken_scene.json") << "{\"objects\": [";
    struct Case {
        std::string args;
        int exit;
        const char* said;  // in stderr or the report's error
    };
    const Case cases[] = {
        {" --script " + (dir_ / "latin1.json").string() + report, 1, "not valid JSON"},
        {" --script " + (dir_ / "deep.json").string() + report, 1, "nested deeper than"},
        {" --scene 99999999999", 2, "--scene takes a scene number"},
        {" --scene " + (dir_ / "broken_scene.json").string(), 1, "could not be built"},
        {" --scene " + (dir_ / "missing.json").string(), 1, "could not be built"},
        {" --clock 2147483647-01-01T00:00:00", 1, "--clock"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // Just the script cases ask for a report, so one left by an earlier case would be mistaken
        // for output of this one.
        fs::remove(dir_ / "r.json");
        int status = std::system((bin + data + c.args + " 2>" + (dir_ / "err.txt").string()).c_str());
        // A crash would also give a non-zero status; this separates it from a deliberate exit.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
        EXPECT_EQ(WEXITSTATUS(status), c.exit);
        std::ifstream err(dir_ / "err.txt");
        std::string said((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
        if (std::ifstream r(dir_ / "r.json"); r) {
            json rep = json::parse(r, nullptr, false);
            ASSERT_FALSE(rep.is_discarded()) << "the report is valid JSON";
            // The message may arrive on stderr or in the report, so both are joined before the
            // search.
            said += rep.value("error", "");
        }
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
}

// A stop signal ends a headless run through the normal quit, with its report.
TEST_F(DriverTest, StopSignalsQuitCleanly) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        fs::remove(dir_ / "r.json");
        // The poll below waits for Level to be 4. A value stored in the round for the first signal
        // would satisfy it before the new game had started.
        fs::remove_all(dir_ / "data");
        // Long enough to be running when the signal comes: an empty scene plays millions of frames a second.
        json longRun = json::array({{{"setPref", {{"key", "Level"}, {"int", 4}}}}});
        // 500 x 216000 is 108 million frames, each step being an hour of play at 60 frames a
        // second.
        for (int i = 0; i < 500; ++i) longRun.push_back({{"frames", 216000}});
        std::ofstream(dir_ / "long.json") << longRun.dump();
        // Forked directly and not through std::system, so that child is the game's own process id
        // and the signal does not go to a shell.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            execl(QUILLO_BINARY, QUILLO_BINARY, "--headless", "--data-dir", (dir_ / "data").c_str(),
                  "--scene", QUILLO_FIXTURES_DIR "/app/driver_scene.json", "--script",
                  (dir_ / "long.json").c_str(), "--report", (dir_ / "r.json").c_str(),
                  static_cast<char*>(nullptr));
            // Reached when exec fails. _exit skips the exit handlers and buffered output inherited
            // from the test process, which must not run twice.
            _exit(127);
        }
        // Signal once the script runs (its first write is in the store), not while the game starts.
        const std::string db = (dir_ / "data" / "prefs.db").string();
        bool running = false;
        // Polls every 25 ms for at most 400 rounds, about ten seconds plus the time the queries
        // take.
        for (int i = 0; i < 400 && !running; ++i) {
            usleep(25 * 1000);
            sqlite3* h = nullptr;
            // Read-only mode does not create the database, so opening simply fails until the game
            // has made it.
            if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
                sqlite3_stmt* st = nullptr;
                // Fails as long as the table does not exist, leaving st null, which
                // sqlite3_finalize accepts.
                if (sqlite3_prepare_v2(h, "SELECT value FROM prefs WHERE key = 'Level'", -1, &st, nullptr) ==
                        SQLITE_OK &&
                    sqlite3_step(st) == SQLITE_ROW)
                    running = sqlite3_column_int(st, 0) == 4;
                sqlite3_finalize(st);
            }
            // Closed after a failed open too, because SQLite usually hands out a handle even then.
            sqlite3_close(h);
        }
        ASSERT_TRUE(running) << "the script never started";
        usleep(100 * 1000);
        ASSERT_EQ(kill(child, sig), 0);
        int status = 0;
        // Once the child has ended, waitpid returns its id and fills status, which stops the loop.
        // The limit is 200 x 50 ms, ten seconds.
        for (int i = 0; i < 200 && waitpid(child, &status, WNOHANG) == 0; ++i) usleep(50 * 1000);
        // If the loop already collected the child, this call returns -1 and leaves status alone,
        // so the branch is taken just for a process still running. It is then killed and
        // collected, so that nothing is left behind when FAIL leaves the test.
        if (waitpid(child, &status, WNOHANG) == 0 && kill(child, 0) == 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            FAIL() << "still running ten seconds after the signal";
        }
        ASSERT_TRUE(WIFEXITED(status));
        // The shell convention for signals, but returned by a normal exit: 143 for SIGTERM and 130
        // for SIGINT.
        EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
        std::ifstream r(dir_ / "r.json");
        json rep = json::parse(r, nullptr, false);
        ASSERT_TRUE(rep.is_object());
        EXPECT_FALSE(rep.contains("error")) << rep["error"];
        EXPECT_LT(rep["frames"].get<int64_t>(), int64_t(500) * 216000) << "stopped before the script ended";
        EXPECT_EQ(rep["prefs"]["Level"]["value"], 4);
    }
}

TEST_F(DriverTest, TheSamePlayerContinuesAcrossRunsAndAKillLosesNoWrite) {
    json report;
    // The "kill" step ends the game at once yet gives exit code 0, and the step after it must not
    // run.
    ASSERT_EQ(Run(json::parse(R"([{"setPref": {"key": "Level", "int": 7}}, {"frames": 2}, {"kill": true},
                                 {"setPref": {"key": "never", "int": 1}}])"),
                  report),
              0);
    // Starts on the same data folder, so Level can come only from what the first run had already
    // written.
    ASSERT_EQ(Run(json::parse(R"([{"frames": 1}])"), report), 0);
    EXPECT_EQ(report["prefs"]["Level"]["value"], 7);
    EXPECT_FALSE(report["prefs"].contains("never"));
}

TEST_F(DriverTest, BrokenCommandLinesAndScriptsFailCleanly) {
    json report;
    // Run always writes valid JSON, so the broken script is written here and the command put
    // together by hand.
    std::ofstream(dir_ / "bad.json") << "[{";
    std::string cmd = std::string(QUILLO_BINARY) + " --headless --data-dir " + (dir_ / "data").string() +
                      " --script " + (dir_ / "bad.json").string() + " --report " +
                      (dir_ / "r.json").string() + " 2>/dev/null";
    int status = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream in(dir_ / "r.json");
    json r = json::parse(in, nullptr, false);
    EXPECT_NE(r["error"].get<std::string>().find("not valid JSON"), std::string::npos);
    status = std::system((std::string(QUILLO_BINARY) + " --clock nonsense --headless 2>/dev/null").c_str());
    EXPECT_EQ(WEXITSTATUS(status), 1);
    status = std::system((std::string(QUILLO_BINARY) + " --frobnicate 2>/dev/null").c_str());
    // An unknown option exits with 2, whereas the unusable clock value above gives 1.
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace

#include <SDL.h>
#include <SDL_image.h>

namespace {

// Counts pixels close to a colour in a region of a PNG.
int CountNear(SDL_Surface* s, SDL_Rect area, Uint8 r, Uint8 g, Uint8 b, int tolerance = 40) {
    // Reads pixels as 32-bit values, so the surface must use four bytes per pixel. The area is
    // clipped at the right and bottom edges, but its x and y must not be negative.
    int n = 0;
    for (int y = area.y; y < area.y + area.h && y < s->h; ++y)
        for (int x = area.x; x < area.x + area.w && x < s->w; ++x) {
            // Pitch is the row length in bytes and may include padding, so it is divided by 4
            // rather than replaced by the width.
            Uint32 px = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
            Uint8 pr, pg, pb;
            SDL_GetRGB(px, s->format, &pr, &pg, &pb);
            // The three channel differences are added up: 20 + 10 + 9 = 39 counts at the default
            // tolerance, 20 + 10 + 10 = 40 does not.
            if (std::abs(pr - r) + std::abs(pg - g) + std::abs(pb - b) < tolerance) ++n;
        }
    return n;
}

TEST_F(DriverTest, TestbedScreenshotShowsWaterRockFigureAndWidgets) {
    // Two seconds pass before the picture is taken, and one more frame is run after the overlay is
    // switched off so that the screenshot is drawn without it.
    std::ofstream(dir_ / "script.json")
        << R"([{"wait": 2.0}, {"call": "TestbedShowcase.SetDebugOverlay", "args": [false]}, {"frames": 1},)"
        << R"( {"screenshot": ")" << (dir_ / "shot.png").string() << R"("}])";
    std::string cmd = std::string(QUILLO_BINARY) + " --headless --scene testbed --size 540x960 --data-dir " +
                      (dir_ / "data").string() + " --script " + (dir_ / "script.json").string() +
                      " 2>/dev/null";
    ASSERT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
    SDL_Surface* raw = IMG_Load((dir_ / "shot.png").string().c_str());
    ASSERT_NE(raw, nullptr);
    // A PNG may load in another pixel layout; converting to ARGB8888 gives the four-byte pixels
    // that CountNear reads.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    ASSERT_EQ(s->w, 540);
    const SDL_Rect tankInside{60, 600, 420, 120}, wholeScreen{0, 0, 540, 960};
    // The area holds 420 x 120 = 50400 pixels, so about two fifths must be water-coloured. The
    // wider tolerance of 60 accepts more shading than the default does.
    EXPECT_GT(CountNear(s, tankInside, 0x3a, 0x90, 0xe8, 60), 20000) << "water fills the tank bottom";
    EXPECT_GT(CountNear(s, wholeScreen, 0x8a, 0x5a, 0x3c), 10000) << "rock";
    EXPECT_GT(CountNear(s, wholeScreen, 0x39, 0xb5, 0x4a), 5000) << "button";
    EXPECT_GT(CountNear(s, wholeScreen, 0xf2, 0xc2, 0x9b), 300) << "figure skin";
    // The tighter tolerance of 30 keeps light greys from being counted as the white title.
    EXPECT_GT(CountNear(s, wholeScreen, 0xff, 0xff, 0xff, 30), 300) << "title text";
    SDL_FreeSurface(s);
}

}  // namespace
