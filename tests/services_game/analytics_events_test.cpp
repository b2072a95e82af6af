/*
 * Checks, row by row, which analytics and attribution lines each logging call adds. Every row runs
 * twice, with the analytics SDK ready and not ready, and its two flags say which of the expected
 * lines vanish in the second case. The test starts the facade and an event controller, sets the
 * row's stored counters, notes the length of both logs, fires the trigger and compares only the
 * lines added after that point. A separate test checks that the attribution names resolve to
 * distinct tokens of the right length.
 */
#include <cctype>
#include <functional>
#include <set>

#include "platform/core/type_registry.hpp"
#include "services/attribution_tokens.hpp"
#include "services/event_controller.hpp"
#include "services_fixture.hpp"

using nlohmann::json;
using quillo::AnalyticsEventControler;
using quillo::EventController;

namespace {

using Trigger = std::function<void(AnalyticsEventControler&, EventController&)>;

// One row of the event table: what happens, and the analytics and
// attribution lines it must add. Params are [name, type, value].
struct EventRow {
    const char* what;
    // Counters hold the value before the trigger: a row that expects Interstitial_5 stores 4,
    // because the call itself adds the fifth.
    std::vector<std::pair<const char*, int>> prefs;  // set before the trigger
    Trigger trigger;
    std::vector<json> analytics;    // {"event", "params"}
    // True means the event is expected only with the SDK ready; false means it is expected in both
    // runs. With an empty analytics list the flag changes nothing.
    bool analyticsNeedsReady;
    std::vector<json> attribution;  // {"token": setting name, "partner"}
    // Independent of the analytics flag: "level up 4" loses its analytics event without the SDK
    // but must still write its attribution line.
    bool attributionNeedsReady;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's title in failures
// instead of the raw bytes of the struct.
void PrintTo(const EventRow& r, std::ostream* os) { *os << r.what; }

// A three-item brace list such as {"level", "int", 7} becomes a JSON array, so params is an array
// of rows even with a single parameter. Calls without parameters need the explicit empty array, as
// the default json value would be null and compare unequal.
json A(const char* event, json params = json::array()) { return {{"event", event}, {"params", params}}; }
// Here each inner list is a pair that starts with a string, which nlohmann::json turns into an
// object: {{"level", "7"}} is {"level": "7"}. Partner values are strings, so a number in their
// place would fail the comparison.
json T(const char* token, json partner) { return {{"token", token}, {"partner", partner}}; }

// The rows pin the exact level number sent, which differs between calls. Given index 6, replay,
// pause, more life, shopping, game over and use clothes send 7, while skip, get skin and x2
// rewarded send 6. Rows with both lists empty, such as the sixth interstitial, the fourth rewarded
// video and the first banner, prove that a count outside the milestones writes nothing. Changing
// an offset or a milestone in the controllers needs the matching row changed here.
const std::vector<EventRow> kRows = {
    {"loading complete", {}, [](auto& l, auto&) { l.LogShow_Finish_Loading(7); },
     {A("loading_complete", {{"level", "int", 7}})}, true, {}, true},
    {"level start", {}, [](auto& l, auto&) { l.LogShow_LevelStart("4"); },
     {A("level_start", {{"level", "string", "4"}})}, false, {}, false},
    {"level won", {}, [](auto& l, auto&) { l.LogShow_LevelEnd("4", true); },
     {A("level_end", {{"level", "string", "4"}, {"success", "string", "True"}})}, false, {}, false},
    {"level lost", {}, [](auto& l, auto&) { l.LogShow_LevelEnd("9", false); },
     {A("level_end", {{"level", "string", "9"}, {"success", "string", "False"}})}, false, {}, false},
    {"checkpoint 01", {}, [](auto& l, auto&) { l.LogShow_checkpoint_01(); }, {A("checkpoint_01")}, true, {}, true},
    {"checkpoint 20", {}, [](auto& l, auto&) { l.LogShow_checkpoint_20(); }, {A("checkpoint_20")}, true, {}, true},
    {"level up 4", {}, [](auto&, auto& e) { e.LogShow_LevelUp_4(); },
     {A("Level_Up_4", {{"Level_Up_4", "int", 4}})}, true, {T("level_up_4", {{"Level_Up_4", "4"}})}, false},
    {"level up 5", {}, [](auto&, auto& e) { e.LogShow_LevelUp_5(); },
     {A("Level_Up_5", {{"Level_Up_5", "int", 5}})}, true, {T("level_up_5", {{"Level_Up_5", "5"}})}, false},
    {"level up 6", {}, [](auto&, auto& e) { e.LogShow_LevelUp_6(); },
     {A("Level_Up_6", {{"Level_Up_6", "int", 6}})}, true, {}, false},
    {"level up 8", {}, [](auto&, auto& e) { e.LogShow_LevelUp_8(); },
     {A("Level_Up_8", {{"Level_Up_8", "int", 8}})}, true, {}, false},
    {"level up 9", {}, [](auto&, auto& e) { e.LogShow_LevelUp_9(); },
     {A("Level_Up_9", {{"Level_Up_9", "int", 9}})}, true, {T("level_up_9", {{"Level_Up_9", "9"}})}, false},
    {"level up 13", {}, [](auto&, auto& e) { e.LogShow_LevelUp_13(); },
     {A("Level_Up_13", {{"Level_Up_13", "int", 13}})}, true, {}, false},
    {"level up 14", {}, [](auto&, auto& e) { e.LogShow_LevelUp_14(); },
     {A("Level_Up_14", {{"Level_Up_14", "int", 14}})}, true, {}, false},
    {"level up 19", {}, [](auto&, auto& e) { e.LogShow_LevelUp_19(); },
     {A("Level_Up_19", {{"Level_Up_19", "int", 19}})}, true, {}, false},
    {"level completed", {}, [](auto&, auto& e) { e.LogShow_LevelUp(6, 4, 12); }, {}, false,
     {T("level_completed", {{"level", "7"}, {"life_count", "4"}, {"star", "12"}})}, false},
    {"get skin", {}, [](auto&, auto& e) { e.LogShow_Get_Skin(6); }, {A("Get_It", {{"Level", "int", 6}})}, true, {},
     false},
    {"x2 rewarded", {}, [](auto&, auto& e) { e.LogShow_X2_Rewarded(6, 4, 12); },
     {A("X2_Rewarded", {{"level", "int", 6}, {"life_count", "int", 4}, {"star", "int", 12}})}, true, {}, false},
    {"replay", {}, [](auto&, auto& e) { e.LogShow_Replay(6, 12, "Popup_Win"); },
     {A("Replay", {{"level", "int", 7}, {"popup", "string", "Popup_Win"}, {"star", "int", 12}})}, true, {}, false},
    {"skip carries the index", {}, [](auto&, auto& e) { e.LogShow_SkipButton(6, "InGame"); },
     {A("Skip", {{"level", "int", 6}, {"popup", "string", "InGame"}})}, true,
     {T("skip", {{"level", "6"}, {"popup", "InGame"}})}, false},
    {"pause carries the index + 1", {}, [](auto&, auto& e) { e.LogShow_PauseButton(6); },
     {A("Pause", {{"level", "int", 7}})}, true, {}, false},
    {"more life", {}, [](auto&, auto& e) { e.LogShow_MoreLife(6, 300); },
     {A("More_Life", {{"level", "int", 7}, {"coin", "int", 300}})}, true, {}, false},
    {"shopping", {}, [](auto&, auto& e) { e.LogShow_Shopping(6, 4, 300, 12, "Select_Map"); },
     {A("Shopping", {{"level", "int", 7}, {"life_count", "int", 4}, {"coin", "int", 300}, {"star", "int", 12},
                     {"popup", "string", "Select_Map"}})},
     true, {}, false},
    {"game over", {}, [](auto&, auto& e) { e.LogShow_Game_Over(6, 4, 12); },
     {A("Game_Over", {{"level", "int", 7}, {"life_count", "int", 4}, {"star", "int", 12}})}, true, {}, false},
    {"tutorial completed", {}, [](auto&, auto& e) { e.LogShow_TutoCmplete(4, 12); },
     {A("Tuto_Completed", {{"life_count", "int", 4}, {"star", "int", 12}})}, false,
     {T("tutorial_completed", {{"life_count", "4"}, {"star", "12"}})}, false},
    {"use clothes", {}, [](auto&, auto& e) { e.LogShow_Use_Clothes(6, 12, 4, 300); },
     {A("Use_Clothes", {{"level", "int", 7}, {"life_count", "int", 4}, {"coin", "int", 300}, {"star", "int", 12}})},
     true, {}, false},
    {"rating", {}, [](auto&, auto& e) { e.LogShow_Rating(4, 12); },
     {A("Rating", {{"life_count", "int", 4}, {"star", "int", 12}})}, true, {}, false},
    {"hearts by video", {}, [](auto&, auto&) { EventController::VIDEO_CLAIM_HEART(); },
     {A("video_ads_all_done", {{"video_ads_all_done_para", "string", "video_x3_heart"}})}, true, {}, false},
    {"open from notification", {}, [](auto& l, auto&) { l.LogEventOpenFromNotification("daily"); },
     {A("Open_From_Notification", {{"chanel", "string", "daily"}, {"time", "string", "2024-03-01T10:00:00"}})},
     true, {}, false},
    {"inters api called", {}, [](auto& l, auto&) { l.Log_af_inters_api_called(); }, {A("af_inters_api_called")},
     true, {}, false},
    {"inters eligible", {}, [](auto& l, auto&) { l.Log_af_inters_ad_eligible(); }, {A("af_inters_ad_eligible")},
     true, {}, false},
    {"inters displayed", {}, [](auto& l, auto&) { l.Log_af_inters_displayed(); }, {A("af_inters_displayed")}, true,
     {}, false},
    {"rewarded api called", {}, [](auto& l, auto&) { l.Log_af_rewarded_api_called(); },
     {A("af_rewarded_api_called")}, true, {}, false},
    {"rewarded eligible", {}, [](auto& l, auto&) { l.Log_af_rewarded_ad_eligible(); },
     {A("af_rewarded_ad_eligible")}, true, {}, false},
    {"rewarded displayed", {}, [](auto& l, auto&) { l.Log_af_rewarded_displayed(); },
     {A("af_rewarded_displayed")}, true, {}, false},
    {"rewarded completed", {}, [](auto& l, auto&) { l.Log_af_rewarded_ad_completed(); },
     {A("af_rewarded_ad_completed")}, true, {}, false},
    {"first interstitial", {}, [](auto&, auto& e) { e.LogShow_Ads_Full(); },
     {A("Interstitial_1", {{"Interstitial_1", "int", 1}})}, true, {T("interstitial_1", {{"Interstitial_1", "1"}})},
     true},
    {"fifth interstitial", {{"Watch_Ads_Ful", 4}}, [](auto&, auto& e) { e.LogShow_Ads_Full(); },
     {A("Interstitial_5", {{"Interstitial_5", "int", 5}})}, true, {T("interstitial_5", {{"Interstitial_5", "5"}})},
     true},
    {"sixth interstitial", {{"Watch_Ads_Ful", 5}}, [](auto&, auto& e) { e.LogShow_Ads_Full(); }, {}, true, {}, true},
    {"third rewarded", {{"Watch_Ads_Rewarded", 2}}, [](auto&, auto& e) { e.LogShow_Ads_Rewarded(); },
     {A("Rewarded_3", {{"Rewarded_3", "int", 3}})}, true, {T("rewarded_3", {{"Rewarded_3", "3"}})}, true},
    {"fourth rewarded", {{"Watch_Ads_Rewarded", 3}}, [](auto&, auto& e) { e.LogShow_Ads_Rewarded(); }, {}, true, {},
     true},
    {"first banner", {}, [](auto&, auto& e) { e.LogShow_Ads_Banner(); }, {}, true, {}, true},
    {"second banner", {{"Watch_Ads_Banner", 1}}, [](auto&, auto& e) { e.LogShow_Ads_Banner(); },
     {A("Banner_2", {{"click_banner_2", "int", 2}})}, true, {T("banner_2", {{"ad_banner_2", "2"}})}, true},
    {"fifteenth banner", {{"Watch_Ads_Banner", 14}}, [](auto&, auto& e) { e.LogShow_Ads_Banner(); },
     {A("Banner_15", {{"click_banner_15", "int", 15}})}, true, {T("banner_15", {{"ad_banner_15", "15"}})}, true},
    {"tenth banner or interstitial", {{"Ads_Banner_Inter", 9}},
     [](auto&, auto& e) {
         // The prefs list of a row holds only ints, so the float total is stored inside the
         // trigger. With nine impressions counted and 13500 stored, a call with 1500 makes the
         // tenth and sends 13500 + 1500 = 15000, as a double to analytics and as the string
         // "15000" to attribution.
         qe::Prefs::SetFloat("Ads_Banner_Inter_REV", 13500.0f);
         e.LogShow_Ads_Banner_Inter(1500.0f);
     },
     {A("Banner_Inter_10", {{"Banner_Inter_10", "int", 10}}), A("af_purchase", {{"af_purchase", "double", 15000}})},
     true,
     {T("banner_inter_10", {{"Banner_Inter_10", "10"}}), T("banner_inter_revenue", {{"af_purchase", "15000"}})},
     true},
};

// Drops the field names of the logged parameters to match the table's short form: {"name":
// "level", "type": "int", "value": 7} becomes ["level", "int", 7]. The order is kept, so a row
// must list its parameters in the order they are logged.
json ParamsAsRows(const json& params) {
    json out = json::array();
    for (const auto& p : params) out.push_back({p["name"], p["type"], p["value"]});
    return out;
}

// The fixture supplies the services and log readers; the parameter pairs a table row with the SDK
// state for that run.
class EventTableTest : public ServicesFixture, public ::testing::WithParamInterface<std::tuple<EventRow, bool>> {};

TEST_P(EventTableTest, TriggerWritesItsEvents) {
    const auto& [row, ready] = GetParam();
    // The setting is changed before the facade is made, so that its start-up already sees the SDK
    // as unavailable.
    if (!ready) SetService("analytics_dependency_ok", false);
    MakeFacade();
    auto* ec = qe::GameObject::Create("Events")->AddComponent<EventController>();
    Frames(1);
    // A hard stop: in the wrong SDK state the choice of expected lines below would be meaningless.
    ASSERT_EQ(AnalyticsEventControler::IsReady(), ready);
    // Stored after the start-up frame and just before the trigger, so nothing done at start-up can
    // alter the counters the row depends on.
    for (auto& [key, value] : row.prefs) qe::Prefs::SetInt(key, value);
    // Start-up writes lines of its own, such as login, and they must not count as the trigger's
    // output.
    const size_t analyticsBefore = Analytics().size(), attributionBefore = Attribution().size();

    // Both controllers are passed and each lambda uses the one it needs; the row for hearts by
    // video uses neither, since its call is static.
    row.trigger(*quillo::API::Instance->EventControler, *ec);

    auto analytics = Analytics();
    std::vector<json> gotA;
    for (size_t i = analyticsBefore; i < analytics.size(); ++i)
        gotA.push_back(A(analytics[i]["event"].get<std::string>().c_str(), ParamsAsRows(analytics[i]["params"])));
    // With the SDK not ready, "level start" still expects its event because its flag is false,
    // while "pause" expects an empty list.
    std::vector<json> wantA = ready || !row.analyticsNeedsReady ? row.analytics : std::vector<json>{};
    // Whole lists are compared, so a missing, extra, repeated or reordered event fails, not just a
    // wrong value.
    EXPECT_EQ(json(gotA), json(wantA));

    auto attribution = Attribution();
    std::vector<json> gotT;
    for (size_t i = attributionBefore; i < attribution.size(); ++i)
        gotT.push_back({{"token", attribution[i]["token"]}, {"partner", attribution[i]["partner"]}});
    std::vector<json> wantT;
    // The table names a setting, while the log holds the token itself, so the name is resolved
    // before comparing.
    if (ready || !row.attributionNeedsReady)
        for (const auto& t : row.attribution) wantT.push_back({{"token", Token(t["token"])}, {"partner", t["partner"]}});
    EXPECT_EQ(json(gotT), json(wantT));
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, so every other
// character is replaced. "pause carries the index + 1" gives pause_carries_the_index___1_ready
// when the flag is true.
std::string RowName(const ::testing::TestParamInfo<std::tuple<EventRow, bool>>& info) {
    std::string n = std::get<0>(info.param).what;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    // The suffix keeps the two runs of a row apart. Names must be unique within the suite, so two
    // rows may not share a title, nor differ only in punctuation.
    return n + (std::get<1>(info.param) ? "_ready" : "_not_ready");
}

// Combine forms every pairing of a row with false and true, so a new row gets both runs without
// further code.
INSTANTIATE_TEST_SUITE_P(Rows, EventTableTest, ::testing::Combine(::testing::ValuesIn(kRows), ::testing::Bool()),
                         RowName);

using AnalyticsEventsTest = ServicesFixture;

TEST_F(AnalyticsEventsTest, ShippedSettingsHoldASixCharacterTokenPerAttributionRow) {
    const char* names[] = {"level_completed", "level_up_4", "level_up_5", "level_up_9", "skip",
                           "tutorial_completed", "d0_3_minutes", "d0_5_minutes", "d0_10_minutes",
                           "interstitial_1", "interstitial_2", "interstitial_3", "interstitial_4",
                           "interstitial_5", "rewarded_1", "rewarded_2", "rewarded_3", "banner_2", "banner_5",
                           "banner_10", "banner_15", "banner_inter_10", "banner_inter_revenue"};
    // Two events with one token could not be told apart in the attribution log, so each token must
    // be new to this set.
    std::set<std::string> seen;
    for (const char* n : names) {
        std::string t = quillo::AttributionTokens::Get(n);
        EXPECT_EQ(t.size(), 6u) << n;
        // insert returns false in second when the token is already present. The checks are
        // EXPECTs, so one run reports each bad name.
        EXPECT_TRUE(seen.insert(t).second) << n << " shares its token";
    }
}

}  // namespace
