#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

json Solution(int level) {
    std::ifstream in(fs::path(QUILLO_ASSETS_DIR) / "levels" / (std::to_string(level) + ".json"));
    json doc = json::parse(in, nullptr, false);
    return doc.is_object() && doc.contains("solution") ? doc["solution"] : json::array();
}

// A new player's first session through the real game: levels 1 and 2 won, the
// stars on their nodes, level 1 replayed from its node, the following levels
// skipped up to the first star gate, the missing stars bought with coins and
// the gate opened.
TEST(MapDriver, AFirstSessionReachesAndBuysOpenTheFirstGate) {
    json s = json::array();
    auto win = [&](int level) {
        s.push_back({{"wait", 1.6}});
        for (const json& step : Solution(level)) s.push_back(step);
        s.push_back({{"until", {{"active", "NextButton"}}}, {"timeout", 20}});
        s.push_back({{"tap", "NextButton"}});
        s.push_back({{"frames", 2}});
    };
    auto startFromPopup = [&] {
        s.push_back({{"until", {{"active", "PlayLevel"}}}, {"timeout", 5}});
        s.push_back({{"tap", "PlayLevel"}});
    };
    // The boot takes a new player to level 1, the consent form first.
    s.push_back({{"until", {{"scene", 3}}}, {"timeout", 20}});
    s.push_back({{"until", {{"active", "ConsentForm"}}}, {"timeout", 5}});
    s.push_back({{"call", "ConsentFormOverlay.Accept"}});
    s.push_back({{"until", {{"active", "CanvasManager"}}}, {"timeout", 5}});
    // This session is about the map: no interstitials between its steps,
    s.push_back({{"setPref", {{"key", "Interstitial_Each_Action"}, {"int", 0}}}});
    s.push_back({{"setPref", {{"key", "Rate"}, {"int", 1}}}});  // nor the rating prompt at level 3
    s.push_back({{"wait", 0.5}});                               // a fresh install is in level 1 already
    win(0);
    startFromPopup();
    win(1);
    s.push_back({{"until", {{"active", "PlayLevel"}}}, {"timeout", 5}});
    s.push_back({{"tap", "LevelStartBack"}});
    for (const char* node : {"Node0", "Node1", "Node2"})
        s.push_back({{"inspect", "CHooseLevel"}, {"on", node}});
    // Back along the path to level 1, replayed.
    s.push_back({{"drag", {{"from", {300, 1500}}, {"by", {700, 0}}, {"seconds", 0.4}}}});
    s.push_back({{"wait", 0.3}});
    s.push_back({{"tap", "Node0"}});
    startFromPopup();
    win(0);
    // The replay's Next offers level 2 again: closed, and level 3 picked on the map.
    s.push_back({{"until", {{"active", "PlayLevel"}}}, {"timeout", 5}});
    s.push_back({{"tap", "LevelStartBack"}});
    s.push_back({{"wait", 0.5}});
    s.push_back({{"drag", {{"from", {800, 1500}}, {"by", {-500, 0}}, {"seconds", 0.4}}}});
    s.push_back({{"wait", 0.3}});
    s.push_back({{"tap", "Node2"}});
    s.push_back({{"call", "CanvasManager.SetCoin"}, {"args", {2400}}});  // enough for the gate
    for (int level = 2; level < 8; ++level) {
        startFromPopup();
        s.push_back({{"wait", 1.6}});
        s.push_back({{"call", "CanvasManager.actionSkip"}});  // the skip video's reward
    }
    s.push_back({{"until", {{"active", "GatePopup"}}}, {"timeout", 5}});
    s.push_back({{"inspect", "OpenGate"}, {"on", "GatePopup"}});
    s.push_back({{"inspect", "CanvasManager"}});  // the wallet before the purchase
    s.push_back({{"until", {{"active", "CoinOffer"}}}, {"timeout", 3}});
    s.push_back({{"tap", "CoinOffer"}});
    s.push_back({{"until", {{"active", "OpenButton"}}}, {"timeout", 3}});
    s.push_back({{"tap", "OpenButton"}});
    s.push_back({{"until", {{"active", "PlayLevel"}}}, {"timeout", 5}});
    s.push_back({{"inspect", "CanvasManager"}});

    const fs::path dir = fs::temp_directory_path() / ("quillo-map-driver-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "script.json") << s.dump();
    const std::string cmd = std::string(QUILLO_BINARY) + " --headless --data-dir " + (dir / "data").string() +
                            " --script " + (dir / "script.json").string() + " --report " +
                            (dir / "report.json").string() + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in(dir / "report.json");
    json r = json::parse(in, nullptr, false);
    fs::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << (r.is_discarded() ? std::string("(no report)") : r.dump(1));
    const json& ins = r["inspect"];
    ASSERT_EQ(ins.size(), 6u);
    const json& p = r["prefs"];
    for (int n = 0; n < 3; ++n) {
        const std::string key = "StarGetInlevel_" + std::to_string(n);
        const int best = p.contains(key) ? p[key]["value"].get<int>() : 0;
        EXPECT_EQ(ins[n]["fields"]["totalStar"], n < 2 ? best : 0) << "node " << n;
        EXPECT_EQ(ins[n]["fields"]["setClick"], true);
    }
    EXPECT_GT(p["StarGetInlevel_0"]["value"].get<int>(), 0) << "level 1's stars were taken";
    // At the gate: the stars of levels 1 and 2, short of the twelve asked.
    const json& gate = ins[3]["fields"];
    const int held = gate["tempStar"];
    EXPECT_EQ(gate["limitStar"], 12);
    EXPECT_LT(held, 12);
    EXPECT_EQ(gate["starToBuy"], 12 - held);
    EXPECT_EQ(p["UnlockGate_8"]["value"], 1);
    EXPECT_EQ(p["Coin"]["value"], ins[4]["fields"]["totalcoin"].get<int>() - 200 * (12 - held));
    EXPECT_EQ(p["Wallet_Star"]["value"], 0) << "the gate spent exactly what it asks";
    EXPECT_EQ(p["Level"]["value"], 8);
    EXPECT_EQ(p["LevelHere"]["value"], 8) << "the character walked through the gate";
    EXPECT_EQ(ins[5]["fields"]["indexlevel"], 8) << "level 9 is offered";
}

}  // namespace
