/*
 * Launches the real game from its first scene and checks through the JSON report where boot, home,
 * shop and settings lead the player. GameRun owns a data folder and performs the runs; Returning,
 * CloseAppOpenAd, AtHome and Then build scripts out of shared steps, to which a test adds its own.
 * Consent and settings must be written before Run, and the accessors read the report of the latest
 * run. Seed and clock are fixed, so runs can be repeated.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The real game, started as a player starts it (no --scene), on a script.
class GameRun {
public:
    // Clears any folder with the same name, so two runs alive in one test need different tags.
    explicit GameRun(const std::string& tag) {
        dir_ = fs::temp_directory_path() / ("quillo-flow-" + std::to_string(getpid()) + "-" + tag);
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    ~GameRun() { fs::remove_all(dir_); }
    // The destructor deletes the folder, so a copy would take it away from the object still using
    // it.
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // A returning player who has answered the consent form already.
    void ConsentGiven() {
        std::ofstream(dir_ / "data" / "consent.json")
            << R"({"status":"Obtained","choice":"accepted","time":"x"})";
    }
    // Settings merged over the shipped ones.
    void Settings(const json& s) {
        // Once written, the file is passed to each later Run of this object as well.
        std::ofstream(dir_ / "settings.json") << s.dump();
        settings_ = true;
    }
    // Returns the game's exit code, or -1 if a signal ended it. The data folder is kept between
    // calls, so a second Run continues with what the first one stored.
    int Run(const json& steps) {
        std::ofstream(dir_ / "script.json") << steps.dump();
        // Removes the former report, so a run that writes none cannot be judged by the one before.
        fs::remove(dir_ / "report.json");
        std::string cmd = std::string(QUILLO_BINARY) +
                          " --headless --seed 3 --clock 2026-05-01T12:00:00 --data-dir " +
                          (dir_ / "data").string() +
                          (settings_ ? " --settings " + (dir_ / "settings.json").string() : std::string()) +
                          " --script " + (dir_ / "script.json").string() + " --report " +
                          (dir_ / "report.json").string() + " >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        std::ifstream in(dir_ / "report.json");
        report = in ? json::parse(in, nullptr, false) : json();
        // Broken and missing reports both end up as null. The accessors then give empty answers
        // instead of throwing, and Dump says that there is no report.
        if (report.is_discarded()) report = json();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // An absent key gives JSON null, which differs from a stored 0, so a test can ask whether a
    // key was ever written.
    json Pref(const std::string& key) const {
        if (!report.contains("prefs") || !report["prefs"].contains(key)) return nullptr;
        return report["prefs"][key]["value"];
    }
    bool Logged(const std::string& part) const {
        if (!report.contains("log")) return false;
        for (const json& l : report["log"])
            if (l.get<std::string>().find(part) != std::string::npos) return true;
        return false;
    }
    // Entries without an event name are read as an empty name and skipped. The list is empty when
    // the report has no analytics.
    std::vector<json> Events(const std::string& name) const {
        std::vector<json> out;
        if (report.contains("analytics"))
            for (const json& e : report["analytics"])
                if (e.value("event", "") == name) out.push_back(e);
        return out;
    }
    // Cut to 6000 characters to keep a failure message readable.
    std::string Dump() const { return report.is_null() ? "(no report)" : report.dump(1).substr(0, 6000); }
    fs::path dir() const { return dir_; }

    json report;

private:
    fs::path dir_;
    bool settings_ = false;
};

// Held as JSON and converted to a string when passed to Logged.
const json kAppOpenShown = "App open ad full screen content opened";

// A returning player: past the first node, consent answered. Set before the
// boot's first frame, as the store would hold them.
json Returning(int levelHere = 2) {
    // The given level goes into both LevelHere and Level, and hearts start at 5. A test may append
    // another setPref for the same key, and the later step wins.
    return json::array({{{"setPref", {{"key", "ISGAMESTART"}, {"int", 1}}}},
                        {{"setPref", {{"key", "LevelHere"}, {"int", levelHere}}}},
                        {{"setPref", {{"key", "Level"}, {"int", levelHere}}}},
                        {{"setPref", {{"key", "Heath"}, {"int", 5}}}}});
}
// The app-open ad of a returning player closes once its countdown allows.
json CloseAppOpenAd() {
    // The 5.2 s run from the moment the close button is showing, not from the start of the script.
    // With the longest wait for the button this takes up to 5 + 5.2 + 0.3 = 10.5 s.
    return json::array({{{"until", {{"active", "AdClose"}}}, {"timeout", 5}},
                        {{"wait", 5.2}},
                        {{"tap", "AdClose"}},
                        {{"wait", 0.3}}});
}
// Works on its own copy of the first list, so the caller's stays as it was. In the brace lists
// passed in, key and value pairs become an object, and a list of such objects becomes an array of
// steps.
json Then(json a, const json& b) {
    for (const json& s : b) a.push_back(s);
    return a;
}
// The home screen, ready for taps.
json AtHome() {
    // The preferences go first so that boot finds them, then home, which is scene 1, is awaited,
    // and last the ad over it is closed. Tests that tap on the home screen begin from here.
    return Then(Then(Returning(), {{{"until", {{"scene", 1}}}, {"timeout", 6}}}), CloseAppOpenAd());
}
// For keys where never written and 0 mean the same to the test; get<int> would throw on null.
int IntOr0(const json& v) {
    return v.is_null() ? 0 : v.get<int>();
}

TEST(Boot, AFreshInstallGoesStraightIntoLevelZeroAndMarksTheGameStartedOnlyThen) {
    GameRun g("fresh");
    // After 2.5 s the game must still be in scene 0. The timeout of 0.02 s is little more than one
    // frame of 1/60 s, which turns that step into a check of the present moment instead of a wait.
    ASSERT_EQ(g.Run(json::parse(R"([
        {"wait": 2.5},
        {"until": {"scene": 0}, "timeout": 0.02},
        {"until": {"scene": 3}, "timeout": 2},
        {"until": {"pref": {"key": "Playing", "equals": 1}}, "timeout": 1},
        {"until": {"active": "GamePlayUI"}, "timeout": 1}
    ])")),
              0)
        << g.Dump();
    EXPECT_EQ(g.Pref("ISGAMESTART"), 1);
    EXPECT_EQ(g.Pref("SceneBack"), 1);
    EXPECT_EQ(g.Pref("Heath"), 5);
    EXPECT_EQ(g.Pref("totalHind"), 3);
    EXPECT_FALSE(g.Logged(kAppOpenShown)) << "no app-open ad on the first start";
    ASSERT_EQ(g.Events("level_start").size(), 1u) << g.Dump();
    EXPECT_EQ(g.Events("loading_complete").size(), 1u);

    // Killed half-way through the bar: the game has not started yet, so the
    // next start runs the first-run steps again.
    GameRun k("killed");
    // Hearts are set to 2 as a marker before the kill. If the next start shows 5 again, the
    // first-run steps have been repeated and not skipped.
    ASSERT_EQ(k.Run(json::parse(R"([
        {"wait": 1.5},
        {"setPref": {"key": "Heath", "int": 2}},
        {"kill": true}
    ])")),
              0)
        << k.Dump();
    // Compared with null because the key must be absent altogether, not merely 0.
    EXPECT_EQ(k.Pref("ISGAMESTART"), nullptr);
    // The same object runs again on the same data folder, which makes this the next start of the
    // killed game.
    ASSERT_EQ(k.Run(json::parse(R"([{"until": {"scene": 3}, "timeout": 4}])")), 0) << k.Dump();
    EXPECT_EQ(k.Pref("Heath"), 5);
    EXPECT_EQ(k.Pref("ISGAMESTART"), 1);
}

// A stored state and where boot must take it: scene, appOpenAd and hearts are the expected
// outcome. The name is also the folder tag and the test's suffix, so it has to be unique and made
// of letters and digits.
struct Start {
    const char* name;
    json prefs;  // setPref steps before the first frame
    int scene;
    bool appOpenAd;
    int hearts;
};
// GoogleTest calls this to show a parameter; without it a failure would print the struct's raw
// bytes.
void PrintTo(const Start& s, std::ostream* os) {
    *os << s.name;
}

class BootLeads : public ::testing::TestWithParam<Start> {};

TEST_P(BootLeads, ToTheSceneThePlayerBelongsIn) {
    const Start& s = GetParam();
    GameRun g(s.name);
    g.ConsentGiven();
    // The extra half second after arrival lets the ad and the heart count settle before the report
    // is written.
    ASSERT_EQ(g.Run(Then(s.prefs, {{{"until", {{"scene", s.scene}}}, {"timeout", 6}}, {{"wait", 0.5}}})), 0)
        << g.Dump();
    EXPECT_EQ(g.Logged(kAppOpenShown), s.appOpenAd);
    EXPECT_EQ(g.Pref("Heath"), s.hearts);
    EXPECT_EQ(g.Pref("SceneBack"), 1);
    // Scene 3 is expected here just for the player still on level 0, who must be playing already.
    // Those who land at home must not be, even if the stored flag was 1.
    EXPECT_EQ(IntOr0(g.Pref("Playing")), s.scene == 3 ? 1 : 0) << "only a new player's level 0 runs at once";
}

// The store of a player who left with a clock far from running out, so no
// heart is credited at start, plus the given keys.
json Prefs(std::initializer_list<std::pair<const char*, int>> kv) {
    // From the stamp of 1 January to the fixed clock, 1 May at noon, 120.5 days or 10,411,200 s
    // have passed. That is far below the 1e9 s left on the countdown, so no heart falls due.
    json steps = json::array({{{"setPref", {{"key", "TimeHeath"}, {"float", 1e9}}}}});
    for (auto [k, v] : {std::pair{"_YEAR", 2026},
                        {"_MONTH", 1},
                        {"_DAY", 1},
                        {"_HOUR", 0},
                        {"_MINUTE", 0},
                        {"_SECOUND", 0}})
        steps.push_back({{"setPref", {{"key", k}, {"int", v}}}});
    // The test's own keys come last, so they override the stamp if one is given twice.
    for (auto& [k, v] : kv) steps.push_back({{"setPref", {{"key", k}, {"int", v}}}});
    return steps;
}

// The second player is still on level 0 and goes straight back into it, with no ad and all 4
// hearts. The third left with Playing at 1, which costs a heart, 3 to 2, and leads home.
INSTANTIATE_TEST_SUITE_P(
    Flow, BootLeads,
    ::testing::Values(
        Start{"ReturningPlayer", Prefs({{"ISGAMESTART", 1}, {"LevelHere", 1}, {"Level", 1}, {"Heath", 5}}), 1,
              true, 5},
        Start{"LostLevelZeroAndClosed",
              Prefs({{"ISGAMESTART", 1}, {"LevelHere", 0}, {"Heath", 4}, {"Playing", 0}}), 3, false, 4},
        Start{"AbandonedALevel", Prefs({{"ISGAMESTART", 1}, {"LevelHere", 3}, {"Heath", 3}, {"Playing", 1}}),
              1, true, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Home, PlayGoesToTheMapBehindTheCharacterCover) {
    GameRun g("play");
    g.ConsentGiven();
    // The cover must be up within 0.1 s, yet a second later the game is still in scene 1. The
    // change to scene 3 therefore happens behind the cover, and the map has to be ready soon after
    // it.
    json steps = Then(AtHome(), json::parse(R"([
        {"tap": "PlayButton"},
        {"until": {"active": "LoadingSceneGamepLay"}, "timeout": 0.1},
        {"wait": 1.0},
        {"until": {"scene": 1}, "timeout": 0.02},
        {"until": {"active": "CharName"}, "timeout": 0.5},
        {"until": {"scene": 3}, "timeout": 1.5},
        {"until": {"active": "SelectMap"}, "timeout": 0.5},
        {"wait": 0.5}
    ])"));
    ASSERT_EQ(g.Run(steps), 0) << g.Dump();
    EXPECT_EQ(IntOr0(g.Pref("Playing")), 0) << "a returning player lands on the map, not in a level";
}

// One visit to the shop: landsIn is the scene that the back button must lead to.
struct Trip {
    const char* name;
    int sceneBack;  // what the map's shop entry would have written; 0: the home screen's shop
    int landsIn;
};
void PrintTo(const Trip& t, std::ostream* os) {
    *os << t.name;
}
class ShopTrip : public ::testing::TestWithParam<Trip> {};

TEST_P(ShopTrip, BackReturnsWhereSceneBackSays) {
    const Trip& t = GetParam();
    GameRun g(t.name);
    g.ConsentGiven();
    json steps = Then(AtHome(), {{{"tap", "ShopButton"}}, {{"until", {{"scene", 2}}}, {"timeout", 1}}});
    // Overwrites the preference while the shop is open, so an arrival from the map can be played
    // without going there. With 0 the value left by the home screen stands.
    if (t.sceneBack) steps.push_back({{"setPref", {{"key", "SceneBack"}, {"int", t.sceneBack}}}});
    steps =
        Then(steps,
             {{{"tap", "BackButton"}}, {{"until", {{"scene", t.landsIn}}}, {"timeout", 1}}, {{"wait", 0.3}}});
    ASSERT_EQ(g.Run(steps), 0) << g.Dump();
    // Back leaves the preference at 1 whichever way it led, so the next visit does not inherit an
    // old target.
    EXPECT_EQ(g.Pref("SceneBack"), 1);
    EXPECT_EQ(g.Events("Shopping").size(), 1u) << "the home screen's shop button reports the visit";
}

// A 3 leads back to the map. The 7 names no place to return to and must end at home, as the
// untouched value does.
INSTANTIATE_TEST_SUITE_P(Flow, ShopTrip,
                         ::testing::Values(Trip{"FromHome", 0, 1}, Trip{"FromTheMap", 3, 3},
                                           Trip{"NeverWritten", 7, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two taps on the sound switch with a gap between them; sound is the state expected at the end.
struct Taps {
    const char* name;
    json between;  // steps between two taps on the sound switch
    int sound;
};
void PrintTo(const Taps& t, std::ostream* os) {
    *os << t.name;
}
class SoundSwitch : public ::testing::TestWithParam<Taps> {};

TEST_P(SoundSwitch, ChangesOncePerFinishedMove) {
    const Taps& t = GetParam();
    GameRun g(t.name);
    g.ConsentGiven();
    json steps = Then(AtHome(), {{{"tap", "SettingsButton"}},
                                 {{"until", {{"active", "Setting"}}}, {"timeout", 0.2}},
                                 {{"tap", "SoundSwitch"}}});
    // The second tap is followed by 0.3 s, so a move it started has finished before the slider is
    // read.
    steps = Then(Then(steps, t.between),
                 {{{"tap", "SoundSwitch"}}, {{"wait", 0.3}}, {{"inspect", "Slider"}, {"on", "SoundSwitch"}}});
    ASSERT_EQ(g.Run(steps), 0) << g.Dump();
    EXPECT_EQ(g.Pref("Sound"), t.sound);
    ASSERT_EQ(g.report["inspect"].size(), 1u) << g.Dump();
    // The saved value and the knob are checked apart, since a switch could store one state and
    // show the other.
    EXPECT_EQ(g.report["inspect"][0]["fields"]["value"].get<float>(), float(t.sound))
        << "the knob rests on the switch";
}

// Sound begins at 1 and the first tap takes it to 0. A tap one frame later falls within the move
// and is dropped, leaving 0; after 0.2 s the move is over and the tap brings back 1.
INSTANTIATE_TEST_SUITE_P(
    Flow, SoundSwitch,
    ::testing::Values(Taps{"SecondTapWithinTheMoveIsIgnored", json::parse(R"([{"frames": 1}])"), 0},
                      Taps{"SecondTapAfterTheMoveCounts", json::parse(R"([{"wait": 0.2}])"), 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A drag of the sound knob and the state it must end in; a negative distance pulls it left,
// towards off.
struct Drag {
    const char* name;
    float by;  // canvas units, from the knob's place
    int sound;
};
void PrintTo(const Drag& d, std::ostream* os) {
    *os << d.name;
}
class SwitchDrag : public ::testing::TestWithParam<Drag> {};

TEST_P(SwitchDrag, EndsChangeOnlyAtAnEnd) {
    const Drag& d = GetParam();
    GameRun g(d.name);
    g.ConsentGiven();
    // Waits after the drag as well, so a knob released between the ends has time to come to rest.
    json steps = Then(AtHome(), {{{"tap", "SettingsButton"}},
                                 {{"wait", 0.2}},
                                 {{"drag", {{"from", "SoundKnob"}, {"by", {d.by, 0}}, {"seconds", 0.3}}}},
                                 {{"wait", 0.3}},
                                 {{"inspect", "Slider"}, {"on", "SoundSwitch"}}});
    ASSERT_EQ(g.Run(steps), 0) << g.Dump();
    // A missing key counts as 1 here, unlike in IntOr0, because a drag that changes nothing need
    // not write it and sound is on by default.
    EXPECT_EQ(g.Pref("Sound").is_null() ? 1 : g.Pref("Sound").get<int>(), d.sound);
    ASSERT_EQ(g.report["inspect"].size(), 1u) << g.Dump();
    EXPECT_EQ(g.report["inspect"][0]["fields"]["value"].get<float>(), float(d.sound))
        << "no knob left half-way";
}

// Pulling 200 units reaches the far end and turns sound off. Pulling 50 stops on the way, so the
// knob must return and sound stays on.
INSTANTIATE_TEST_SUITE_P(Flow, SwitchDrag,
                         ::testing::Values(Drag{"ToTheFarEnd", -200, 0}, Drag{"LeftHalfWay", -50, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A switch and its effect on the audio sources: those in silent must drop to volume 0, those in
// heard must stay at 1.
struct Mute {
    const char* name;
    const char* switchName;
    std::vector<const char*> silent, heard;
};
void PrintTo(const Mute& m, std::ostream* os) {
    *os << m.name;
}
class SwitchOff : public ::testing::TestWithParam<Mute> {};

TEST_P(SwitchOff, SilencesItsSourcesInTheNextScene) {
    const Mute& m = GetParam();
    GameRun g(m.name);
    g.ConsentGiven();
    // The switch is tapped at home but the volumes are read in scene 3, so the choice has to carry
    // over to sources that belong to another scene.
    json steps = Then(AtHome(), {{{"tap", "SettingsButton"}},
                                 {{"wait", 0.2}},
                                 {{"tap", m.switchName}},
                                 {{"wait", 0.3}},
                                 {{"tap", "CloseButton"}},
                                 {{"tap", "PlayButton"}},
                                 {{"until", {{"scene", 3}}}, {"timeout", 3}},
                                 {{"wait", 0.5}}});
    // Silent sources come first, and the inspections run in this order, so a result's index tells
    // which volume to expect. With Sound, 0 to 3 must be 0 and 4 to 6 must be 1.
    std::vector<const char*> all = m.silent;
    all.insert(all.end(), m.heard.begin(), m.heard.end());
    for (const char* s : all) steps.push_back({{"inspect", "AudioSource"}, {"on", s}});
    ASSERT_EQ(g.Run(steps), 0) << g.Dump();
    const json& ins = g.report["inspect"];
    // Looking up a missing entry yields null, so the type is checked before its size and elements
    // are used.
    ASSERT_TRUE(ins.is_array()) << g.Dump();
    ASSERT_EQ(ins.size(), all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        const bool silent = i < m.silent.size();
        EXPECT_EQ(ins[i]["fields"]["volume"].get<float>(), silent ? 0.0f : 1.0f)
            << all[i] << ": " << ins[i].dump();
    }
}

// The two cases swap the same seven sources between silent and heard, which shows that neither
// switch reaches into the other's group.
INSTANTIATE_TEST_SUITE_P(Flow, SwitchOff,
                         ::testing::Values(Mute{"Sound",
                                                "SoundSwitch",
                                                {"Effects", "LeverLoop", "WheelLoop", "FootLoop"},
                                                {"MenuMusic", "GameMusic0", "GameMusic1"}},
                                           Mute{"Music",
                                                "MusicSwitch",
                                                {"MenuMusic", "GameMusic0", "GameMusic1"},
                                                {"Effects", "LeverLoop", "WheelLoop", "FootLoop"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Home, TheHeartCountdownAddsAHeartAtZero) {
    GameRun g("countdown");
    g.ConsentGiven();
    // Three hearts, two seconds left on the clock, stamped at the start time.
    json steps = Then(Returning(), json::parse(R"([
        {"setPref": {"key": "Heath", "int": 3}},
        {"setPref": {"key": "TimeHeath", "float": 2.0}},
        {"setPref": {"key": "_YEAR", "int": 2026}}, {"setPref": {"key": "_MONTH", "int": 5}},
        {"setPref": {"key": "_DAY", "int": 1}}, {"setPref": {"key": "_HOUR", "int": 12}},
        {"setPref": {"key": "_MINUTE", "int": 0}}, {"setPref": {"key": "_SECOUND", "int": 0}},
        {"until": {"scene": 1}, "timeout": 6},
        {"until": {"pref": {"key": "Heath", "equals": 4}}, "timeout": 2.5},
        {"until": {"scene": 1}, "timeout": 0.02}
    ])"));
    ASSERT_EQ(g.Run(steps), 0) << g.Dump();
}

// A home button and the log line its tap must leave, under shipped or replaced links.
struct Link {
    const char* name;
    const char* button;
    json links;        // settings' links section; null: the shipped one
    const char* line;  // the log line the tap leaves
    bool error;        // and whether the settings earned an error line
};
void PrintTo(const Link& l, std::ostream* os) {
    *os << l.name;
}
class HomeLink : public ::testing::TestWithParam<Link> {};

TEST_P(HomeLink, OpensTheAddressFromTheSettings) {
    const Link& l = GetParam();
    GameRun g(l.name);
    g.ConsentGiven();
    // Without replaced links no settings file is written and the game runs on its shipped ones.
    if (!l.links.is_null()) g.Settings({{"links", l.links}});
    ASSERT_EQ(g.Run(Then(AtHome(), {{{"tap", l.button}}, {{"wait", 0.2}}})), 0) << g.Dump();
    EXPECT_TRUE(g.Logged(l.line)) << g.Dump();
    // Checked in both directions: a refused link must be reported, and an accepted one must not
    // raise an error.
    EXPECT_EQ(g.Logged("[error] settings: links."), l.error);
}

// A file address for the privacy page is refused: the shipped address opens and an error is
// logged. In the last case the host ends in a slash, which must not be doubled when the path and
// the app id are joined to it.
INSTANTIATE_TEST_SUITE_P(
    Flow, HomeLink,
    ::testing::Values(
        Link{"Privacy", "PrivacyButton", nullptr, "browser: https://quillo.example/privacy", false},
        Link{"PrivacyNotAWebAddress",
             "PrivacyButton",
             {{"privacy_url", "file:///etc/passwd"}},
             "browser: https://quillo.example/privacy",
             true},
        Link{"Share", "ShareButton", nullptr,
             "share: Quillo Dezudo: Quillo Dezudo "
             "https://play.google.com/store/apps/details?id=com.quillo.dezudo",
             false},
        Link{"ShareOtherStore",
             "ShareButton",
             {{"store_web_host", "https://store.example/"}, {"app_id", "a.b"}},
             "share: Quillo Dezudo: Quillo Dezudo https://store.example/store/apps/details?id=a.b",
             false}),
    [](const auto& info) { return std::string(info.param.name); });

// A settings override, null for none, and whether the frame-time overlay must then be visible.
struct Overlay {
    const char* name;
    json settings;
    bool shown;
};
void PrintTo(const Overlay& o, std::ostream* os) {
    *os << o.name;
}
class FpsOverlay : public ::testing::TestWithParam<Overlay> {};

TEST_P(FpsOverlay, FollowsTheSettingAndShowsTheFrameTime) {
    const Overlay& o = GetParam();
    GameRun g(o.name);
    g.ConsentGiven();
    if (!o.settings.is_null()) g.Settings(o.settings);
    // Fps is inspected whether or not the overlay is on, because its shown field is the evidence
    // in both cases. The text is asked for only when it should be visible, hence two results or
    // one.
    json steps = json::parse(R"([{"wait": 2.0}, {"inspect": "Fps"}])");
    if (o.shown) steps.push_back({{"inspect", "Text"}, {"on", "FpsText"}});
    ASSERT_EQ(g.Run(steps), 0) << g.Dump();
    ASSERT_EQ(g.report["inspect"].size(), o.shown ? 2u : 1u) << g.Dump();
    EXPECT_EQ(g.report["inspect"][0]["fields"]["shown"], o.shown);
    // 1/60 s a frame headless.
    if (o.shown) {
        // A frame of 1/60 s is 1000 / 60 = 16.67 ms, shown as 16.7.
        EXPECT_EQ(g.report["inspect"][1]["fields"]["text"], "16.7 ms (60 fps)") << g.Dump();
    }
}

INSTANTIATE_TEST_SUITE_P(Flow, FpsOverlay,
                         ::testing::Values(Overlay{"OffByDefault", nullptr, false},
                                           Overlay{"OnBySetting", {{"render", {{"show_fps", true}}}}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
