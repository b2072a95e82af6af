/*
 * Turns game events into reports for two services: analytics, which takes a named event with typed
 * parameters, and attribution, which takes a token and a map of texts. Log and Track wrap the two,
 * and the public methods choose the names and values. Ad events also keep counters in the
 * preferences, raised even while analytics is not ready, and report only at chosen counts. Awake
 * keeps a single instance across scene loads.
 */
#include "services/event_controller.hpp"

#include <charconv>
#include <map>

#include "platform/core/float_text.hpp"
#include "platform/core/game_object.hpp"
#include "platform/prefs/prefs.hpp"
#include "services/analytics_event_controler.hpp"
#include "services/analytics_keys.hpp"
#include "services/attribution_tokens.hpp"
#include "services/game_services.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(EventController, "EventController");

EventController* EventController::Instance = nullptr;

namespace {
using Partner = std::map<std::string, std::string>;

bool Ready() { return AnalyticsEventControler::IsReady(); }

void Log(const std::string& name, const std::vector<qe::AnalyticsParam>& params = {}) {
    GameServices::Analytics().LogEvent(name, params);
}

void Track(const std::string& tokenName, const Partner& partner) {
    // Get does the logging for a missing token, so an empty one is dropped here without a further
    // message.
    std::string token = AttributionTokens::Get(tokenName);
    if (!token.empty()) GameServices::Attribution().TrackEvent(token, partner);
}

// Adds one to an int counter key and returns the new count.
int Count(const char* key) {
    // The new count goes into the preferences at once, but no Save is called here.
    const int c = qe::Prefs::GetInt(key) + 1;
    qe::Prefs::SetInt(key, c);
    return c;
}

// Shortest text that reads back as the same float ("15000", "1234.5").
std::string Decimal(float v) {
    return qe::FloatText::Shortest(v);
}
}  // namespace

void EventController::Describe(qe::Describer<EventController>& d) {
    // VIDEO_CLAIM_HEART is static and so has no member pointer; a lambda that ignores its instance
    // gives it a form that takes an EventController like the others.
    d.Op("LogShow_LevelUp", &EventController::LogShow_LevelUp)
        .Op("LogShow_LevelUp_4", &EventController::LogShow_LevelUp_4)
        .Op("LogShow_LevelUp_5", &EventController::LogShow_LevelUp_5)
        .Op("LogShow_LevelUp_6", &EventController::LogShow_LevelUp_6)
        .Op("LogShow_LevelUp_8", &EventController::LogShow_LevelUp_8)
        .Op("LogShow_LevelUp_9", &EventController::LogShow_LevelUp_9)
        .Op("LogShow_LevelUp_13", &EventController::LogShow_LevelUp_13)
        .Op("LogShow_LevelUp_14", &EventController::LogShow_LevelUp_14)
        .Op("LogShow_LevelUp_19", &EventController::LogShow_LevelUp_19)
        .Op("LogShow_Get_Skin", &EventController::LogShow_Get_Skin)
        .Op("LogShow_X2_Rewarded", &EventController::LogShow_X2_Rewarded)
        .Op("LogShow_Replay", &EventController::LogShow_Replay)
        .Op("LogShow_SkipButton", &EventController::LogShow_SkipButton)
        .Op("LogShow_PauseButton", &EventController::LogShow_PauseButton)
        .Op("LogShow_MoreLife", &EventController::LogShow_MoreLife)
        .Op("LogShow_Shopping", &EventController::LogShow_Shopping)
        .Op("LogShow_Game_Over", &EventController::LogShow_Game_Over)
        .Op("LogShow_TutoCmplete", &EventController::LogShow_TutoCmplete)
        .Op("LogShow_Use_Clothes", &EventController::LogShow_Use_Clothes)
        .Op("LogShow_Rating", &EventController::LogShow_Rating)
        .Op("LogOpenApp", &EventController::LogOpenApp)
        .Op("LogShow_Ads_Full", &EventController::LogShow_Ads_Full)
        .Op("LogShow_Ads_Rewarded", &EventController::LogShow_Ads_Rewarded)
        .Op("LogShow_Ads_Banner", &EventController::LogShow_Ads_Banner)
        .Op("LogShow_Ads_Banner_Inter", &EventController::LogShow_Ads_Banner_Inter)
        .Op("VIDEO_CLAIM_HEART", std::function<void(EventController&)>([](EventController&) { VIDEO_CLAIM_HEART(); }));
}

void EventController::Awake() {
    if (Instance && Instance != this) {
        qe::Destroy(&gameObject());
        return;
    }
    Instance = this;
    qe::DontDestroyOnLoad(&gameObject());
}

void EventController::OnDestroy() {
    // A surplus copy that removes itself must leave the live instance's pointer in place.
    if (Instance == this) Instance = nullptr;
}

void EventController::LogShow_LevelUp(int level, int life_count, int star) {
    // The level is taken as counted from zero, so 0 is sent as "1". Only attribution gets this
    // event, and no readiness check applies.
    Track("level_completed",
          {{"level", std::to_string(level + 1)}, {"life_count", std::to_string(life_count)}, {"star", std::to_string(star)}});
}

// Sends one milestone: for 4 the analytics event and its parameter are both named Level_Up_4, and
// the attribution token is looked up as level_up_4. Readiness holds back only the analytics half;
// the flag alone decides about attribution.
void EventController::LevelUp(int n, bool attribution) {
    const std::string name = "Level_Up_" + std::to_string(n);
    if (Ready()) Log(name, {{name, n}});
    if (attribution) Track("level_up_" + std::to_string(n), {{name, std::to_string(n)}});
}

void EventController::LogShow_LevelUp_4() { LevelUp(4, true); }
void EventController::LogShow_LevelUp_5() { LevelUp(5, true); }
void EventController::LogShow_LevelUp_6() { LevelUp(6, false); }
void EventController::LogShow_LevelUp_8() { LevelUp(8, false); }
void EventController::LogShow_LevelUp_9() { LevelUp(9, true); }
void EventController::LogShow_LevelUp_13() { LevelUp(13, false); }
void EventController::LogShow_LevelUp_14() { LevelUp(14, false); }
void EventController::LogShow_LevelUp_19() { LevelUp(19, false); }

void EventController::LogShow_Get_Skin(int level) {
    // The level goes out as passed here, and likewise in X2_Rewarded and Skip, while Replay and
    // Pause, for example, add one.
    if (Ready()) Log("Get_It", {{"Level", level}});
}

void EventController::LogShow_X2_Rewarded(int level, int life_count, int star) {
    if (Ready()) Log("X2_Rewarded", {{"level", level}, {"life_count", life_count}, {"star", star}});
}

void EventController::LogShow_Replay(int level, int star, std::string popup) {
    if (Ready()) Log("Replay", {{"level", level + 1}, {"popup", popup}, {"star", star}});
}

void EventController::LogShow_SkipButton(int level, std::string popup) {
    if (Ready()) Log("Skip", {{"level", level}, {"popup", popup}});
    // Stands outside the Ready test, so attribution gets the event even when analytics is not
    // ready.
    Track("skip", {{"level", std::to_string(level)}, {"popup", popup}});
}

void EventController::LogShow_PauseButton(int level) {
    if (Ready()) Log("Pause", {{"level", level + 1}});
}

void EventController::LogShow_MoreLife(int level, int coin) {
    if (Ready()) Log("More_Life", {{"level", level + 1}, {"coin", coin}});
}

void EventController::LogShow_Shopping(int level, int life_count, int coin, int star, std::string popup) {
    if (Ready())
        Log("Shopping",
            {{"level", level + 1}, {"life_count", life_count}, {"coin", coin}, {"star", star}, {"popup", popup}});
}

void EventController::LogShow_Game_Over(int level, int life_count, int star) {
    if (Ready()) Log("Game_Over", {{"level", level + 1}, {"life_count", life_count}, {"star", star}});
}

void EventController::LogShow_TutoCmplete(int life_count, int star) {
    Log("Tuto_Completed", {{"life_count", life_count}, {"star", star}});
    Track("tutorial_completed", {{"life_count", std::to_string(life_count)}, {"star", std::to_string(star)}});
}

void EventController::LogShow_Use_Clothes(int level, int star, int life_count, int coin) {
    if (Ready())
        Log("Use_Clothes", {{"level", level + 1}, {"life_count", life_count}, {"coin", coin}, {"star", star}});
}

void EventController::LogShow_Rating(int life_count, int star) {
    if (Ready()) Log("Rating", {{"life_count", life_count}, {"star", star}});
}

void EventController::LogOpenApp() {
    if (!Ready()) return;
    // Only reads the counter. Values other than 2 and 3 log nothing, and a further call while it
    // still holds 2 logs the event again.
    const int n = qe::Prefs::GetInt(AnalyticsKeys::PlayAppTimes);
    if (n == 2) Log("Play_2_Times", {{"Play_2_Times", 2}});
    if (n == 3) Log("Play_3_Times", {{"Play_3_Times", 3}});
}

void EventController::LogShow_Ads_Full() {
    // Counted before the Ready test, so an ad shown too early still uses up its number: if the
    // third comes before analytics is ready, Interstitial_3 is skipped and the next one can send
    // Interstitial_4. After the fifth only the counter goes on.
    const int c = Count(AnalyticsKeys::WatchAdsFull);
    if (!Ready() || c < 1 || c > 5) return;
    const std::string name = "Interstitial_" + std::to_string(c);
    Log(name, {{name, c}});
    Track("interstitial_" + std::to_string(c), {{name, std::to_string(c)}});
}

void EventController::LogShow_Ads_Rewarded() {
    // Same pattern as LogShow_Ads_Full, but the reports stop after the third.
    const int c = Count(AnalyticsKeys::WatchAdsRewarded);
    if (!Ready() || c < 1 || c > 3) return;
    const std::string name = "Rewarded_" + std::to_string(c);
    Log(name, {{name, c}});
    Track("rewarded_" + std::to_string(c), {{name, std::to_string(c)}});
}

void EventController::LogShow_Ads_Banner() {
    const int c = Count(AnalyticsKeys::WatchAdsBanner);
    // Reports at four counts only. At 5 the event is Banner_5 with parameter click_banner_5, and
    // attribution looks up banner_5 and sends ad_banner_5.
    if (!Ready() || (c != 2 && c != 5 && c != 10 && c != 15)) return;
    const std::string n = std::to_string(c);
    Log("Banner_" + n, {{"click_banner_" + n, c}});
    Track("banner_" + n, {{"ad_banner_" + n, n}});
}

void EventController::LogShow_Ads_Banner_Inter(float rev) {
    const int c = Count(AnalyticsKeys::AdsBannerInter);
    // The revenue adds up over the calls in the preferences, and the sum is written back before
    // the early return, so calls that report nothing still count towards it.
    const float sum = qe::Prefs::GetFloat(AnalyticsKeys::AdsBannerInterRev) + rev;
    qe::Prefs::SetFloat(AnalyticsKeys::AdsBannerInterRev, sum);
    // Equality lets only a count of ten through, so the total sent includes the amount just added;
    // later amounts are still summed but not sent.
    if (!Ready() || c != 10) return;
    Log("Banner_Inter_10", {{"Banner_Inter_10", 10}});
    Log("af_purchase", {{"af_purchase", double(sum)}});
    Track("banner_inter_10", {{"Banner_Inter_10", "10"}});
    // Attribution takes text, so the float is written in its shortest form: 0.1f gives "0.1",
    // while widening it to double for analytics gives about 0.1000000015.
    Track("banner_inter_revenue", {{"af_purchase", Decimal(sum)}});
}

// Static, so it can be called without an instance.
void EventController::VIDEO_CLAIM_HEART() {
    if (Ready()) Log("video_ads_all_done", {{"video_ads_all_done_para", "video_x3_heart"}});
}

}  // namespace quillo
