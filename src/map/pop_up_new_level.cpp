/*
 * Shows the popup before a level, with its number and goals, and starts the level from it.
 * OnEnable fills the texts from the hub's indexlevel and sets on, which lets playGame act once per
 * opening. On a normal start playGame calls the hub and logs a first-start event for certain
 * levels, with a Prefs flag per event so it is not logged again. With setReplay set it only
 * closes.
 */
#include "map/pop_up_new_level.hpp"

#include "platform/core/game_object.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/text.hpp"
#include "play/canvas_manager.hpp"
#include "progress/keysave.hpp"
#include "services/api.hpp"
#include "services/event_controller.hpp"

namespace quillo {

namespace {
constexpr float kPanelDelay = 0.5f;

void Show(const qe::Ref<qe::GameObject>& r, bool on) {
    if (qe::GameObject* go = r.Get()) go->SetActive(on);
}

// One event tied to a level. The key is also the name of the Prefs flag that marks it as logged,
// so renaming a key would make its event fire again for existing players.
struct FirstStart {
    int level;
    const char* key;
    void (EventController::*log)();
};
// level counts from 0 while the names count from 1: index 3 goes with LogShow_LevelUp_4.
constexpr FirstStart kFirstStarts[] = {
    {3, "LogShow_LevelUp_4", &EventController::LogShow_LevelUp_4},
    {4, "LogShow_LevelUp_5", &EventController::LogShow_LevelUp_5},
    {5, "LogShow_LevelUp_6", &EventController::LogShow_LevelUp_6},
    {7, "LogShow_LevelUp_8", &EventController::LogShow_LevelUp_8},
    {8, "LogShow_LevelUp_9", &EventController::LogShow_LevelUp_9},
    {12, "LogShow_LevelUp_13", &EventController::LogShow_LevelUp_13},
    {13, "LogShow_LevelUp_14", &EventController::LogShow_LevelUp_14},
    {18, "LogShow_LevelUp_19", &EventController::LogShow_LevelUp_19},
};
}  // namespace

void popUpNewLevel::Describe(qe::Describer<popUpNewLevel>& d) {
    d.Field("PopUp", &popUpNewLevel::PopUp)
        .Field("L_star", &popUpNewLevel::L_star)
        .Field("loseandwin", &popUpNewLevel::loseandwin)
        .Field("setReplay", &popUpNewLevel::setReplay)
        .Field("setNEXTlEVEL", &popUpNewLevel::setNEXTlEVEL)
        .Field("on", &popUpNewLevel::on)
        .Field("txtContent", &popUpNewLevel::txtContent)
        .Field("txtTitle", &popUpNewLevel::txtTitle)
        .Op("showStar", &popUpNewLevel::showStar)
        .Op("playGame", &popUpNewLevel::playGame)
        .Op("back", &popUpNewLevel::back)
        .Op("showInter", &popUpNewLevel::showInter);
}
QE_REGISTER_COMPONENT(popUpNewLevel, "popUpNewLevel");

const char* popUpNewLevel::GoalText(int levelIndex) {
    // Cases are indexes from 0, so 9 is the level titled "Level 10" and 29 is "Level 30".
    switch (levelIndex) {
        case 9:
            return ". Dezudo Vodoro\n. Collect 3 stars";
        case 29:
            return ". Dezudo Boga\n. Collect 3 stars";
        default:
            return ". Collect  treasures\n. Collect 3 stars";
    }
}

// Gives null for a level without an event, index 6 for instance, so the result needs a check
// before use.
const char* popUpNewLevel::FirstStartEvent(int levelIndex) {
    for (const FirstStart& f : kFirstStarts)
        if (f.level == levelIndex) return f.key;
    return nullptr;
}

void popUpNewLevel::OnEnable() {
    Show(PopUp, false);
    StartSequence(Reveal());
    Show(loseandwin, true);
    on = true;
    // Without a hub the popup falls back to index 0 and reads "Level 1".
    const int index = CanvasManager::Instance ? CanvasManager::Instance->indexlevel : 0;
    if (qe::Text* t = txtContent.Get()) t->SetText(GoalText(index));
    if (qe::Text* t = txtTitle.Get()) t->SetText("Level " + std::to_string(index + 1));
}

qe::Sequence popUpNewLevel::Reveal() {
    co_await qe::WaitSeconds(kPanelDelay);
    Show(PopUp, true);
}

void popUpNewLevel::showStar(int n) {
    // Lights the first n stars and hides the rest: with three stars, 2 shows two and hides the
    // third, and 0 hides them all.
    for (size_t i = 0; i < L_star.size(); ++i) Show(L_star[i], int(i) < n);
}

void popUpNewLevel::playGame() {
    if (!on) return;
    // Cleared before anything else, so a second press during the same opening cannot start the
    // level twice; OnEnable sets it again.
    on = false;
    CanvasManager* hub = CanvasManager::Instance;
    if (!setReplay && hub) {
        // The start and the first-start mark reach the disk together.
        qe::Prefs::Group start;
        Show(hub->ButtonSkipToturial, false);
        // Copied before the start call, so the events are matched to the level the player chose
        // even if that call moves indexlevel.
        const int index = hub->indexlevel;
        hub->btnstartgaemplay();
        for (const FirstStart& f : kFirstStarts) {
            // A flag other than 0 means the event was logged on an earlier start, so replaying the
            // level does not log it again.
            if (f.level != index || qe::Prefs::GetInt(f.key, 0) != 0) continue;
            qe::Prefs::SetInt(f.key, 1);
            if (EventController* ev = EventController::Instance) (ev->*f.log)();
        }
        setNEXTlEVEL = false;
    }
    Show(loseandwin, false);
    gameObject().SetActive(false);
}

void popUpNewLevel::back() {
    // Going back leaves loseandwin visible, while playGame hides it as the level starts.
    Show(loseandwin, true);
    gameObject().SetActive(false);
}

void popUpNewLevel::showInter() {
    if (qe::Prefs::GetInt(Keysave::config_showfull_each_action, 1) == 1 && API::Instance)
        API::Instance->ShowFull(nullptr);
}

}  // namespace quillo
