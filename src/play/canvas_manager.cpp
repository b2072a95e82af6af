/*
 * Runs the level flow of the play screen and keeps the player's saved counters. Buttons and popups
 * call in here: a start or replay goes through Spawn, collected stars stay in memory until
 * CompliteLevel saves them, and Advance moves the progress on. RemoveLevel and ResetRun clear one
 * run before the next. Update drives the heart countdown and freezes time while offline or in a
 * dialog. The optional hooks let other screens take part, and each one is tested before it is
 * called.
 */
#include "play/canvas_manager.hpp"

#include <algorithm>

#include "flow/heart_clock.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/texture_library.hpp"
#include "platform/resources/resources.hpp"
#include "platform/services/network.hpp"
#include "platform/time/time.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "play/controll_gameplay.hpp"
#include "play/level_manager.hpp"
#include "play/parent_canvas.hpp"
#include "play/parent_in_game.hpp"
#include "progress/keysave.hpp"
#include "services/analytics_event_controler.hpp"
#include "services/api.hpp"
#include "services/audio_manager.hpp"
#include "services/event_controller.hpp"

namespace quillo {

// The first hub to wake takes this and only that hub clears it, so destroying a second one leaves
// the pointer intact.
CanvasManager* CanvasManager::Instance = nullptr;

namespace {
constexpr qe::Vec3 kLevelPosition{0, 0.8f, 0};
constexpr float kStarFlight = 0.7f;
constexpr float kHeartAnimation = 2.9f;
// CountCoins divides a gain by this to get its step per frame.
constexpr int kCountUpFrames = 30;

// An unset or destroyed reference is skipped here and in Write, so the flow below can run in a
// scene that lacks some of these objects.
void Show(const qe::Ref<qe::GameObject>& r, bool on) {
    if (qe::GameObject* go = r.Get()) go->SetActive(on);
}
void Write(const qe::Ref<qe::Text>& r, const std::string& s) {
    if (qe::Text* t = r.Get()) t->SetText(s);
}
// Looks at the object's own flag only; a popup under a hidden parent still counts as active.
bool Active(const qe::Ref<qe::GameObject>& r) {
    qe::GameObject* go = r.Get();
    return go && go->activeSelf();
}
}  // namespace

// One record serves the whole process and outlives any single hub, so a hook stays set until
// someone replaces or clears it.
CanvasManager::Hooks& CanvasManager::hooks() {
    static Hooks h;
    return h;
}

// onReplay is overloaded, so each version needs a cast to be selected and is registered under a
// name of its own.
void CanvasManager::Describe(qe::Describer<CanvasManager>& d) {
    d.Field("IsModeTest", &CanvasManager::IsModeTest)
        .Field("ButtonAddCoin", &CanvasManager::ButtonAddCoin)
        .Field("SelectMap", &CanvasManager::SelectMap)
        .Field("LoadGamePlay", &CanvasManager::LoadGamePlay)
        .Field("WinPopup", &CanvasManager::WinPopup)
        .Field("LosePopup", &CanvasManager::LosePopup)
        .Field("PausePopup", &CanvasManager::PausePopup)
        .Field("GamePlayUI", &CanvasManager::GamePlayUI)
        .Field("loseEndwin", &CanvasManager::loseEndwin)
        .Field("loseandwin", &CanvasManager::loseandwin)
        .Field("MoreHEATH", &CanvasManager::MoreHEATH)
        .Field("PopupNotInternet", &CanvasManager::PopupNotInternet)
        .Field("popupPlayLevel", &CanvasManager::popupPlayLevel)
        .Field("animHeATH", &CanvasManager::animHeATH)
        .Field("iconCoinTarget", &CanvasManager::iconCoinTarget)
        .Field("ButtonSkipToturial", &CanvasManager::ButtonSkipToturial)
        .Field("_Rate", &CanvasManager::_Rate)
        .Field("ConfirmPopup", &CanvasManager::ConfirmPopup)
        .Field("L_starComplite", &CanvasManager::L_starComplite)
        .Field("starMove", &CanvasManager::starMove)
        .Field("txtHeath", &CanvasManager::txtHeath)
        .Field("txtHeathInMoreHeath", &CanvasManager::txtHeathInMoreHeath)
        .Field("txtHeathILose", &CanvasManager::txtHeathILose)
        .Field("txtTimeGetHeath", &CanvasManager::txtTimeGetHeath)
        .Field("txtTimeGetHeathInMoreHeath", &CanvasManager::txtTimeGetHeathInMoreHeath)
        .Field("txtTimeCountDown", &CanvasManager::txtTimeCountDown)
        .Field("txtStar", &CanvasManager::txtStar)
        .Field("txtTtalCoin", &CanvasManager::txtTtalCoin)
        .Field("txtTotalHind", &CanvasManager::txtTotalHind)
        .Field("BG", &CanvasManager::BG)
        .Field("NewLevel", &CanvasManager::NewLevel)
        .Field("OldLevel", &CanvasManager::OldLevel)
        .Field("SpawnLevel", &CanvasManager::SpawnLevel)
        .Field("totalLevel", &CanvasManager::totalLevel)
        .Field("indexlevel", &CanvasManager::indexlevel)
        .Field("indexlevelplay", &CanvasManager::indexlevelplay)
        .Field("indexStarMove", &CanvasManager::indexStarMove)
        .Field("nameStarInLevel", &CanvasManager::nameStarInLevel)
        .Field("starGetinLevel", &CanvasManager::starGetinLevel)
        .Field("starInLevel", &CanvasManager::starInLevel)
        .Field("heath", &CanvasManager::heath)
        .Field("totalcoin", &CanvasManager::totalcoin)
        .Field("totalStar", &CanvasManager::totalStar)
        .Field("totalHind", &CanvasManager::totalHind)
        .Field("valtotalcoin", &CanvasManager::valtotalcoin)
        .Field("timeHeath", &CanvasManager::timeHeath)
        .Field("setTimeHeath", &CanvasManager::setTimeHeath)
        .Field("setRate", &CanvasManager::setRate)
        .Op("SetHeath", &CanvasManager::SetHeath)
        .Op("SetCoin", &CanvasManager::SetCoin)
        .Op("SetStar", &CanvasManager::SetStar)
        .Op("setHind", &CanvasManager::setHind)
        .Op("txtShowHeath", &CanvasManager::txtShowHeath)
        .Op("ontimeAnimHeath", &CanvasManager::ontimeAnimHeath)
        .Op("checkTimeOut", &CanvasManager::checkTimeOut)
        .Op("CompliteLevel", &CanvasManager::CompliteLevel)
        .Op("checkstarComplite", &CanvasManager::checkstarComplite)
        .Op("btnstartLevel0", &CanvasManager::btnstartLevel0)
        .Op("btnstartgaemplay", &CanvasManager::btnstartgaemplay)
        .Op("playLevel", &CanvasManager::playLevel)
        .Op("onReplay", static_cast<void (CanvasManager::*)()>(&CanvasManager::onReplay))
        .Op("onReplayLevel", static_cast<void (CanvasManager::*)(int)>(&CanvasManager::onReplay))
        .Op("onplayGAME", &CanvasManager::onplayGAME)
        .Op("nextlevelInWin", &CanvasManager::nextlevelInWin)
        .Op("getlevel", &CanvasManager::getlevel)
        .Op("getlevelForWin", &CanvasManager::getlevelForWin)
        .Op("PlayLevelInSelectMap", &CanvasManager::PlayLevelInSelectMap)
        .Op("PlayLevelInWin", &CanvasManager::PlayLevelInWin)
        .Op("PlayLevelForSkip", &CanvasManager::PlayLevelForSkip)
        .Op("PlayLevelInLose", &CanvasManager::PlayLevelInLose)
        .Op("WinUI", &CanvasManager::WinUI)
        .Op("LoseUI", &CanvasManager::LoseUI)
        .Op("OnPause", &CanvasManager::OnPause)
        .Op("SkipTutorial", &CanvasManager::SkipTutorial)
        .Op("Skip", &CanvasManager::Skip)
        .Op("actionSkip", &CanvasManager::actionSkip)
        .Op("checkRate", &CanvasManager::checkRate)
        .Op("onpopupStartforRate", &CanvasManager::onpopupStartforRate);
}
QE_REGISTER_COMPONENT(CanvasManager, "CanvasManager");

// ---- scene start ----

void CanvasManager::Awake() {
    // The counters are loaded here because OnEnable already needs heath to decide whether the
    // countdown runs.
    if (!Instance) Instance = this;
    indexStarMove = 0;
    starGetinLevel = 0;
    heath = qe::Prefs::GetInt(Keysave::heath, 0);
    totalcoin = qe::Prefs::GetInt(Keysave::coin, 0);
    totalStar = qe::Prefs::GetInt(Keysave::walletstar, 0);
    totalHind = qe::Prefs::GetInt(Keysave::totalHind, 0);
    qe::Time::SetTargetFrameRate(60);
}

void CanvasManager::OnEnable() {
    Show(ButtonAddCoin, false);
    // Test mode starts at totalLevel, one past the last template index; the modulo in Spawn turns
    // that into template 0.
    indexlevel = IsModeTest ? Keysave::totalLevel : qe::Prefs::GetInt(Keysave::level, 0);
    totalLevel = Keysave::totalLevel;
    setTimeHeath = heath < Keysave::limit_Heath;
    timeHeath = qe::Prefs::GetFloat(Keysave::timeheath, 0);
}

// Calls with 0 change no valid amount but fill the labels and save the values again. They also
// pull a negative heart count up to 0 and bring totalHind into its range. Stars left unsaved from
// an earlier run are forgotten.
void CanvasManager::Start() {
    SetHeath(0);
    SetCoin(0);
    SetStar(0);
    setHind(0);
    nameStarInLevel.clear();
    qe::Prefs::SetInt(Keysave::starGetInLevel, 0);
}

void CanvasManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool CanvasManager::DialogOpen() const { return Active(PausePopup) || Active(ConfirmPopup); }

// True exactly when Update sets the time scale to 0; a change to one condition must be made in the
// other.
bool CanvasManager::Frozen() const { return !qe::Network::IsReachable() || DialogOpen(); }

void CanvasManager::Update() {
    const float p = HeartClock::Period();
    // With hearts full the countdown is pinned to a whole period, so the first heart spent starts
    // a full wait.
    if (heath >= HeartClock::kFull) {
        timeHeath = p;
        Write(txtTimeGetHeath, HeartClock::Format(p));
        Write(txtTimeGetHeathInMoreHeath, HeartClock::Format(p));
        Write(txtTimeCountDown, "Full");
    } else if (setTimeHeath) {
        timeHeath -= qe::Time::deltaTime();
        const std::string t = HeartClock::Format(timeHeath);
        Write(txtTimeGetHeath, t);
        Write(txtTimeGetHeathInMoreHeath, t);
        Write(txtTimeCountDown, t);
        // One heart is granted and the countdown starts over from a whole period; time beyond zero
        // is not carried over. SetHeath saves the new heart. The countdown itself is saved here
        // only when the limit is reached, and otherwise by checkTimeOut.
        if (timeHeath <= 0) {
            timeHeath = p;
            SetHeath(1);
            if (heath >= Keysave::limit_Heath) {
                setTimeHeath = false;
                qe::Prefs::SetFloat(Keysave::timeheath, p);
            }
        }
    }
    // The network guard runs every frame. An open pause or quit-confirm dialog
    // keeps the game frozen too, so coming back online never un-pauses it.
    const bool online = qe::Network::IsReachable();
    Show(PopupNotInternet, !online);
    // Set again every frame, so a time scale chosen elsewhere lasts only until the next Update.
    qe::Time::SetTimeScale(online && !DialogOpen() ? 1.0f : 0.0f);
}

void CanvasManager::OnApplicationPause(bool paused) {
    if (paused) {
        // Saved on the way out, as a suspended app can be ended by the system without another
        // call.
        checkTimeOut();
        return;
    }
    // Back from the background: the frame clock saw almost none of that time,
    // so it is credited like time away from a closed app.
    HeartClock::CreditClosedTime();
    // The credit works on the saved values, so the copies in memory are read again after it.
    // Reading them earlier would let the next SetHeath overwrite the credited hearts.
    heath = qe::Prefs::GetInt(Keysave::heath, 0);
    timeHeath = qe::Prefs::GetFloat(Keysave::timeheath, 0);
    setTimeHeath = heath < Keysave::limit_Heath;
    RefreshHeartTexts();
}

void CanvasManager::OnApplicationQuit() {
    checkTimeOut();
}

// ---- wallet ----

void CanvasManager::RefreshHeartTexts() {
    const std::string n = std::to_string(heath);
    Write(txtHeath, n);
    Write(txtHeathInMoreHeath, n);
    Write(txtHeathILose, n);
}

// Takes a change, not a new count. Below full, timeHeath is left alone, so spending a second heart
// does not restart a countdown already running. The count has a floor but no ceiling here: 0 with
// -1 is saved as 0, while a gain on top of full hearts is kept. Either branch closes the MoreHEATH
// panel.
void CanvasManager::SetHeath(int val) {
    heath += val;
    if (heath < HeartClock::kFull) {
        setTimeHeath = true;
        Show(MoreHEATH, false);
        if (qe::Text* t = txtTimeCountDown.Get()) t->gameObject().SetActive(true);
    } else {
        Write(txtTimeCountDown, "Full");
        setTimeHeath = false;
        timeHeath = HeartClock::Period();
        Show(MoreHEATH, false);
    }
    if (heath < 0) heath = 0;
    qe::Prefs::SetInt(Keysave::heath, heath);
    RefreshHeartTexts();
}

// Changes the label only; the balance stays in totalcoin.
void CanvasManager::ShowCoins(int value) {
    Write(txtTtalCoin, std::to_string(value));
}

void CanvasManager::SetCoin(int val) {
    // Spending shows at once. A count-up still running compares with totalcoin on each pass, so it
    // too ends on the reduced balance.
    if (val <= 0) {
        totalcoin += val;
        qe::Prefs::SetInt(Keysave::coin, totalcoin);
        ShowCoins(totalcoin);
        return;
    }
    valtotalcoin = val;
    // An older count is stopped first, or two sequences would write different numbers to the same
    // label.
    StopSequence(coinCount_);
    int shown = totalcoin;
    totalcoin += val;
    // The full gain is saved before the animation starts, so closing the game midway loses no
    // coins.
    qe::Prefs::SetInt(Keysave::coin, totalcoin);
    coinCount_ = StartSequence(CountCoins(shown));
}

// The step is a whole-number division: a gain of 100 counts by 3 and takes 34 frames, a gain of 10
// counts by 1 and takes 10. The last call lands on the exact total, which the steps may pass over.
qe::Sequence CanvasManager::CountCoins(int shown) {
    // At least one coin a frame, so small gains still end.
    const int step = std::max(1, valtotalcoin / kCountUpFrames);
    while (shown < totalcoin) {
        ShowCoins(shown);
        shown += step;
        co_await qe::NextFrame();
    }
    ShowCoins(totalcoin);
}

// Takes a change, like SetHeath, but without any bounds.
void CanvasManager::SetStar(int val) {
    totalStar += val;
    Write(txtStar, std::to_string(totalStar));
    qe::Prefs::SetInt(Keysave::walletstar, totalStar);
}

void CanvasManager::setHind(int val) {
    // Both ends are clamped: 2 with -5 gives 0, and a gain past limit_Hind is cut to it.
    totalHind = std::clamp(totalHind + val, 0, Keysave::limit_Hind);
    Write(txtTotalHind, std::to_string(totalHind));
    qe::Prefs::SetInt(Keysave::totalHind, totalHind);
}

// Writes a number into two labels without touching heath; the next RefreshHeartTexts replaces it.
void CanvasManager::txtShowHeath(int val) {
    Write(txtHeathInMoreHeath, std::to_string(val));
    Write(txtHeathILose, std::to_string(val));
}

void CanvasManager::ontimeAnimHeath() {
    if (animHeATH) StartSequence(HeartAnimation());
}

// Runs beside the caller, which does not wait for it. The reference is looked up again after the
// wait, so the object may be destroyed meanwhile.
qe::Sequence CanvasManager::HeartAnimation() {
    Show(animHeATH, true);
    co_await qe::WaitSeconds(kHeartAnimation);
    Show(animHeATH, false);
}

// Only saves the hearts and the remaining countdown; nothing is checked or granted.
void CanvasManager::checkTimeOut() {
    HeartClock::Save(heath, timeHeath);
}

// ---- stars ----

void CanvasManager::ChechGetStarInLevel(const std::string& namestarTemp, qe::Vec3 pos) {
    // The key is only remembered here. CompliteLevel writes it, so a star picked up in an
    // abandoned run can be collected again.
    nameStarInLevel.push_back(namestarTemp);
    const int k = indexStarMove;
    // Slots fill after the stars already held: with starInLevel 1 and one star taken in this run,
    // the next goes to slot 2. The flyers are reused in turn, so with three of them index 2 is
    // followed by 0.
    const int slot = starGetinLevel + starInLevel;
    ++starGetinLevel;
    indexStarMove = k + 1 >= int(starMove.size()) ? 0 : k + 1;
    // The counters have already moved, so a missing flyer or slot costs only the animation, not
    // the star.
    if (k >= int(starMove.size()) || slot >= int(L_starComplite.size())) return;
    qe::GameObject* flyer = starMove[size_t(k)].Get();
    qe::GameObject* target = L_starComplite[size_t(slot)].Get();
    if (!flyer || !target) return;
    flyer->transform().SetPosition(pos);
    flyer->SetActive(true);
    // A slot of the heads-up display is a UI element: fly to where it shows in the world.
    qe::Vec3 to = target->transform().position();
    if (auto* rt = target->GetComponent<qe::RectTransform>())
        if (qe::Camera* cam = qe::Camera::main()) {
            // The slot's screen centre is converted through the main camera, and the star's own z
            // is kept. Without a camera the slot's raw position is used.
            qe::Vec2 w = cam->ScreenToWorld(rt->ScreenCenter());
            to = {w.x, w.y, pos.z};
        }
    // The flight takes 0.7 s, in which either object may be destroyed, so the callback holds
    // references and tests them. The slot lights up only on landing.
    qe::Ref<qe::GameObject> flyerRef(flyer), targetRef(target);
    qe::Tweens::Move(flyer->transform(), to, kStarFlight)->OnComplete([flyerRef, targetRef] {
        if (AudioManager* audio = AudioManager::Instance) audio->PlaySound(audio->soundColectStarMoveEnd);
        if (qe::GameObject* t = targetRef.Get()) t->SetActive(true);
        if (qe::GameObject* f = flyerRef.Get()) f->SetActive(false);
    });
}

// Saves the stars of a won run under indexlevel, so it must run before Advance moves that index
// and before ResetRun clears the counters. A second call for the same run would pay the wallet
// twice.
void CanvasManager::CompliteLevel() {
    if (starGetinLevel > 0) {
        // The star keys, the level's count and the wallet belong together and are written as one
        // group. With 1 star held and 2 new ones, the level is saved with 3 and the wallet grows
        // by 2.
        qe::Prefs::Group win;
        for (const auto& key : nameStarInLevel) qe::Prefs::SetInt(key, 1);
        qe::Prefs::SetInt(Keysave::StarGetInlevel(indexlevel), starGetinLevel + starInLevel);
        SetStar(starGetinLevel);
        qe::Prefs::SetInt(Keysave::starGetInLevel, starGetinLevel);
    }
    if (API::Instance)
        if (AnalyticsEventControler* a = API::Instance->EventControler.Get())
            a->LogShow_LevelEnd(std::to_string(indexlevel + 1), true);
    if (EventController::Instance)
        EventController::Instance->LogShow_LevelUp(indexlevel, qe::Prefs::GetInt(Keysave::heath, 0),
                                                   qe::Prefs::GetInt(Keysave::walletstar, 0));
}

// Not a plain getter: it also hides the play UI, as staringame does. This one returns the stars
// held before the run.
int CanvasManager::staringameFirst() {
    Show(GamePlayUI, false);
    return starInLevel;
}

// Returns the stars held before plus those of this run, the same sum CompliteLevel saves.
int CanvasManager::staringame() {
    Show(GamePlayUI, false);
    return starInLevel + starGetinLevel;
}

// Lights the first starInLevel slots and turns the others off: with 2 stars held, slots 0 and 1
// are on. New stars then land from slot 2 onward.
void CanvasManager::checkstarComplite() {
    for (size_t i = 0; i < L_starComplite.size(); ++i) Show(L_starComplite[i], int(i) < starInLevel);
}

// ---- level life ----

void CanvasManager::ChooseBackground() {
    // Picks by indexlevelplay, so Spawn must set that before calling here.
    qe::SpriteRenderer* bg = BG.Get();
    qe::RenderSystem* render = qe::RenderSystem::Instance();
    if (!bg || !render) return;
    const std::string name = "bg" + std::to_string(BackgroundFor(indexlevelplay));
    // A missing picture keeps the old one; a known region is not decoded just to be checked.
    if (render->textures().Has(name) || render->textures().Find(name)) bg->SetSprite(name);
}

// Creates the level for indexlevel and makes it the current one; the parameter reaches only its
// LevelManager. On false the map is already back on screen, so callers must stop there.
bool CanvasManager::Spawn(int levelIndexForManager) {
    // indexlevel may equal totalLevel once all levels are done; the remainder keeps the template
    // index in range by going round to 0.
    indexlevelplay = indexlevel % Keysave::totalLevel;
    ChooseBackground();
    SpawnLevel = "Levels/" + std::to_string(indexlevelplay);
    qe::GameObject* level =
        qe::Resources::Exists(SpawnLevel) ? qe::Resources::Instantiate(SpawnLevel) : nullptr;
    if (!level) {
        // Every index should have a template; a missing or broken one must not
        // take the game down, so the player is sent back to the map.
        qe::LogError("level template " + SpawnLevel + " is missing or broken; back to the map" +
                     (qe::Resources::LastError().empty() ? "" : ": " + qe::Resources::LastError()));
        Show(GamePlayUI, false);
        Show(LoadGamePlay, false);
        Show(SelectMap, true);
        return false;
    }
    NewLevel.Reset(level);
    level->transform().SetPosition(kLevelPosition);
    level->transform().SetLocalScale({1, 1, 1});
    level->SetActive(true);
    // Marks a level as under way, and only after one really exists. AreYouSure sets it back to 0
    // when the player pays to leave.
    qe::Prefs::SetInt(Keysave::playing, 1);
    if (auto* lm = level->GetComponent<LevelManager>()) lm->indexLevel = levelIndexForManager;
    // RemoveLevel destroys the level through this reference, and ReloadLevel waits for it to
    // become empty.
    OldLevel = NewLevel;
    return true;
}

// The log counts levels from 1, so indexlevel 0 is reported as "1".
void CanvasManager::LogLevelStart() {
    if (API::Instance)
        if (AnalyticsEventControler* a = API::Instance->EventControler.Get())
            a->LogShow_LevelStart(std::to_string(indexlevel + 1));
}

void CanvasManager::btnstartgaemplay() {
    // Starting costs nothing but needs a heart, whichever button asks.
    if (heath <= 0) {
        qe::Log("level start refused: no hearts left; more hearts offered");
        OpenMoreHearts();
        return;
    }
    Show(SelectMap, false);
    Show(loseEndwin, false);
    Show(GamePlayUI, true);
    Show(LoadGamePlay, true);
    if (!Spawn(indexlevel)) return;
    // Whichever button started it, the win must add to the stars this level holds.
    starInLevel = qe::Prefs::GetInt(Keysave::StarGetInlevel(indexlevel), 0);
    checkstarComplite();
    LogLevelStart();
}

// Starts without asking for a heart and uses starInLevel as it stands. The 0 is meant for the
// LevelManager; the template still follows indexlevel.
void CanvasManager::btnstartLevel0() {
    Show(SelectMap, false);
    Show(loseEndwin, false);
    Show(GamePlayUI, true);
    if (!Spawn(0)) return;
    checkstarComplite();
    LogLevelStart();
}

// raiseFirst selects whether the ac_SoundWaterOff handlers run before or after ParentInGame is
// cleared. The level is hidden at once but may exist a little longer, which is why ReloadLevel
// waits. The pointer has to be detached before Destroy, or it would go with its parent.
void CanvasManager::RemoveLevel(bool raiseFirst) {
    if (raiseFirst) Keysave::ac_SoundWaterOff().InvokeCatching();
    if (ParentInGame::Instance) ParentInGame::Instance->Clear();
    if (!raiseFirst) Keysave::ac_SoundWaterOff().InvokeCatching();
    if (qe::GameObject* old = OldLevel.Get()) old->SetActive(false);
    if (ParentCanvas::Instance) ParentCanvas::Instance->Clear();
    // The marker lives inside the level's figures; keep it for the next level.
    if (ControllGameplay::Instance)
        if (qe::GameObject* p = ControllGameplay::Instance->pointer.Get()) p->transform().SetParent(nullptr);
    if (qe::GameObject* old = OldLevel.Get()) qe::Destroy(old);
}

// Drops the unsaved stars of the run and reloads those held for indexlevel, so a caller that
// switches levels must change the index first.
void CanvasManager::ResetRun() {
    nameStarInLevel.clear();
    starGetinLevel = 0;
    Show(GamePlayUI, true);
    qe::Prefs::SetInt(Keysave::starGetInLevel, 0);
    starInLevel = qe::Prefs::GetInt(Keysave::StarGetInlevel(indexlevel), 0);
    checkstarComplite();
}

// Clears the finished level and starts no other. The play UI is hidden last because ResetRun turns
// it on.
void CanvasManager::nextlevelInWin() {
    RemoveLevel(true);
    ResetRun();
    Show(GamePlayUI, false);
}

// Replaces the running level without checking or charging hearts; callers do that. The new level
// appears some frames later, through ReloadLevel.
void CanvasManager::playLevel() {
    RemoveLevel(false);
    StartSequence(ReloadLevel());
    ResetRun();
}

// Waits until the old level is really gone, then shows the loading screen for 0.1 s before
// spawning. Spawning sooner could leave both levels alive together.
qe::Sequence CanvasManager::ReloadLevel() {
    starInLevel = qe::Prefs::GetInt(Keysave::StarGetInlevel(indexlevel), 0);
    if (auto& h = hooks(); h.popupShowsStars) h.popupShowsStars(starInLevel);
    co_await qe::NextFrame();
    // Named, not a temporary: g++ 12 may destroy a capturing lambda in a
    // co_await expression twice.
    auto levelGone = qe::WaitUntil([old = OldLevel] { return !old; });
    co_await levelGone;
    Show(LoadGamePlay, true);
    co_await qe::WaitSeconds(0.1);
    if (Spawn(indexlevel))
        if (auto& h = hooks(); h.popupSetReplay) h.popupSetReplay(true);
}

// The version that costs a heart; with none left it does nothing. The one taking an index neither
// checks nor charges.
void CanvasManager::onReplay() {
    if (heath <= 0) return;
    SetHeath(-1);
    playLevel();
}

void CanvasManager::onReplay(int val) {
    indexlevel = val;
    playLevel();
}

void CanvasManager::onplayGAME(int val) {
    indexlevel = val;
    playLevel();
}

// Moves indexlevel on, up to totalLevel, and saves progress only when the level just left was the
// frontier. With frontier 4, finishing level 4 gives 5, marks WinLv(4) and saves 5; replaying
// level 2 gives 3 and saves nothing. A frontier already marked as won is not counted again.
void CanvasManager::Advance(bool forWin) {
    if (indexlevel < Keysave::totalLevel) ++indexlevel;
    const int frontier = qe::Prefs::GetInt(Keysave::level, 0);
    if (indexlevel != frontier + 1) return;
    if (qe::Prefs::GetInt(Keysave::WinLv(frontier), 0) != 0) return;
    {
        qe::Prefs::Group advance;  // killed between these, the frontier would never move again
        qe::Prefs::SetInt(Keysave::WinLv(frontier), 1);
        qe::Prefs::SetInt(Keysave::level, indexlevel);
        if (forWin) qe::Prefs::SetInt(Keysave::LevelHere, indexlevel);
    }
    // Called after the group has closed, so the map finds the new progress already stored.
    if (auto& h = hooks(); h.unlockLevelInMap) h.unlockLevelInMap(indexlevel);
}

// Advances the level rather than returning one; unlike getlevelForWin it leaves LevelHere
// unchanged.
void CanvasManager::getlevel() {
    Advance(false);
}
void CanvasManager::getlevelForWin() {
    Advance(true);
}

void CanvasManager::PlayLevelInSelectMap(int val) {
    // Stored before the heart check, so the chosen level is still selected if the player gets
    // hearts and then starts.
    indexlevel = val;
    if (heath <= 0) {
        OpenMoreHearts();
        return;
    }
    OfferLevel();
}

void CanvasManager::OpenMoreHearts() {
    // The map's popup when the map is there; the scene's own panel otherwise.
    if (auto& h = hooks(); h.openMoreHearts) h.openMoreHearts();
    else Show(MoreHEATH, true);
}

// checkRate runs first because it may set setRate. In that case the level popup is filled in but
// hidden again, and onpopupStartforRate opens it later.
void CanvasManager::OfferLevel() {
    checkRate();
    Show(popupPlayLevel, true);
    starInLevel = qe::Prefs::GetInt(Keysave::StarGetInlevel(indexlevel), 0);
    if (auto& h = hooks(); h.popupShowsStars) h.popupShowsStars(starInLevel);
    if (auto& h = hooks(); h.popupSetReplay) h.popupSetReplay(false);
    if (setRate) Show(popupPlayLevel, false);
}

// Only prepares the popup for the current indexlevel, with its stars, replay off and next on. No
// level is spawned and no heart is checked.
void CanvasManager::PlayLevelInWin() {
    indexlevelplay = indexlevel % Keysave::totalLevel;
    starInLevel = qe::Prefs::GetInt(Keysave::StarGetInlevel(indexlevel), 0);
    if (auto& h = hooks(); h.popupShowsStars) h.popupShowsStars(starInLevel);
    if (auto& h = hooks(); h.popupSetReplay) h.popupSetReplay(false);
    if (auto& h = hooks(); h.popupSetNext) h.popupSetNext(true);
}

void CanvasManager::PlayLevelForSkip() {
    PlayLevelInWin();
}

void CanvasManager::PlayLevelInLose() {
    OfferLevel();
}

// Called with false as well, it still ends a running tutorial if the skip button is active.
void CanvasManager::WinUI(bool val) {
    Show(WinPopup, val);
    if (Active(ButtonSkipToturial)) SkipTutorial();
}

void CanvasManager::LoseUI(bool val) {
    Show(LosePopup, val);
    if (Active(ButtonSkipToturial)) SkipTutorial();
}

void CanvasManager::OnPause() {
    // An active PausePopup makes DialogOpen true, and the next Update then stops time.
    Show(PausePopup, true);
    if (EventController::Instance) EventController::Instance->LogShow_PauseButton(indexlevel);
    if (Active(ButtonSkipToturial)) SkipTutorial();
}

void CanvasManager::SkipTutorial() {
    auto& h = hooks();
    // Without a running tutorial nothing happens, and the button stays as it is.
    if (h.tutorialRunning && h.tutorialRunning()) {
        if (h.hideTutorial) h.hideTutorial();
        Show(ButtonSkipToturial, false);
    }
}

void CanvasManager::Skip() {
    // Skipping is paid for by a rewarded video; without the ads facade it is not offered.
    if (!API::Instance) return;
    // The reward may arrive after this hub is destroyed; the reference then yields null and the
    // skip is dropped.
    qe::Ref<CanvasManager> self(this);
    API::Instance->ShowVideo([self] {
        if (CanvasManager* hub = self.Get()) hub->actionSkip();
    });
}

// The gate is asked before getlevel moves the index, the map after it. From level 4 that means
// gateOpen(5), then indexlevel 5 and mapMoveOn(4). A missing gate hook counts as open; a closed
// gate still advances but shows loseandwin and passes true to the map.
void CanvasManager::actionSkip() {
    auto& h = hooks();
    const bool gateOpen = !h.gateOpen || h.gateOpen(indexlevel + 1);
    if (gateOpen) {
        PlayLevelForSkip();
        getlevel();
        Show(SelectMap, true);
        if (h.mapMoveOn) h.mapMoveOn(indexlevel - 1, false);
    } else {
        Show(loseandwin, true);
        getlevel();
        Show(SelectMap, true);
        if (h.mapMoveOn) h.mapMoveOn(indexlevel - 1, true);
    }
    // Runs after the advance, so ResetRun loads the stars of the new level. Stars from the skipped
    // run are dropped unsaved.
    nextlevelInWin();
    if (EventController::Instance) EventController::Instance->LogShow_SkipButton(indexlevel, "InGame");
}

// ---- rating ----

void CanvasManager::checkRate() {
    // The remote rating record says at which level number to ask.
    const int levelShow =
        API::Instance ? API::Instance->DataRemoteConfig.rate_Config.level_show : rate_config{}.level_show;
    // level_show counts from 1: a value of 5 asks at indexlevel 4.
    if (indexlevel + 1 != levelShow) return;
    setRate = false;
    // Any stored value other than 0 means no further question, and setRate stays false so the
    // level popup is not held back.
    if (qe::Prefs::GetInt(Keysave::Rate, 0) != 0) return;
    setRate = true;
    Show(_Rate, true);
}

// Continues from the rating panel by opening the level popup that OfferLevel had hidden.
void CanvasManager::onpopupStartforRate() {
    setRate = false;
    Show(popupPlayLevel, true);
}

}  // namespace quillo
