/*
 * Drives the home screen from stored preferences: Awake loads the switches and hearts, OnEnable
 * loads the countdown, Start draws the switches and unlocks them, and Update counts down and
 * stores each earned heart. Both switches share one set of code, with a Switch bundle of pointers
 * telling Draw, Tap, DragEnd and Apply which fields to work on. The ways out through play, shop,
 * pause and quit pass through checkOut, which saves the countdown with a time stamp.
 */
#include "flow/loading.hpp"

#include "flow/heart_clock.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/settings.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/sequence/sequence.hpp"
#include "platform/services/browser.hpp"
#include "platform/services/share_sheet.hpp"
#include "platform/time/clock.hpp"
#include "platform/time/time.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_tweens.hpp"
#include "progress/keysave.hpp"
#include "services/audio_manager.hpp"
#include "services/event_controller.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(loading, "loading");

namespace {
constexpr const char* kShareText = "Quillo Dezudo";
constexpr const char* kDefaultStoreHost = "https://play.google.com";
constexpr const char* kDefaultAppId = "com.quillo.dezudo";

void Show(const qe::Ref<qe::GameObject>& r, bool on) {
    if (qe::GameObject* go = r.Get()) go->SetActive(on);
}
void ShowText(const qe::Ref<qe::Text>& r, bool on) {
    if (qe::Text* t = r.Get()) t->gameObject().SetActive(on);
}
// A web address from the settings' links section, or def when absent or unusable.
std::string LinkSetting(const char* key, const char* def) {
    const auto& s = qe::Settings::Section("links");
    auto it = s.find(key);
    if (it == s.end()) return def;
    if (!it->is_string() || !qe::Browser::IsWebAddress(it->get<std::string>())) {
        qe::LogError(std::string("settings: links.") + key + " is not usable; using " + def);
        return def;
    }
    return it->get<std::string>();
}
}  // namespace

void loading::Describe(qe::Describer<loading>& d) {
    d.Field("MainScreen", &loading::MainScreen)
        .Field("LoadingSceneGamepLay", &loading::LoadingSceneGamepLay)
        .Field("Setting", &loading::Setting)
        .Field("SlideIconSound", &loading::SlideIconSound)
        .Field("SlideIconMusic", &loading::SlideIconMusic)
        .Field("BgSound", &loading::BgSound)
        .Field("BgMusic", &loading::BgMusic)
        .Field("BgOn", &loading::BgOn)
        .Field("BgOff", &loading::BgOff)
        .Field("txtSoundOn", &loading::txtSoundOn)
        .Field("txtSoundOff", &loading::txtSoundOff)
        .Field("txtMusixcOn", &loading::txtMusixcOn)
        .Field("txtMusicOff", &loading::txtMusicOff)
        .Field("IconSound", &loading::IconSound)
        .Field("IconMusic", &loading::IconMusic)
        .Field("indexSound", &loading::indexSound)
        .Field("indexMusic", &loading::indexMusic)
        .Field("setTouchSound", &loading::setTouchSound)
        .Field("setTouchMusic", &loading::setTouchMusic)
        .Field("heath", &loading::heath)
        .Field("timeHeath", &loading::timeHeath)
        .Field("setTimeHeath", &loading::setTimeHeath)
        .Op("onPlay", &loading::onPlay)
        .Op("OnShop", &loading::OnShop)
        .Op("OnSetting", &loading::OnSetting)
        .Op("OffSetting", &loading::OffSetting)
        .Op("SetSound", &loading::SetSound)
        .Op("SetMusic", &loading::SetMusic)
        .Op("downSound", &loading::downSound)
        .Op("downMusic", &loading::downMusic)
        .Op("ButtonShare", &loading::ButtonShare)
        .Op("AboutUs", &loading::AboutUs)
        .Op("closePrivacy", &loading::closePrivacy)
        .Op("onSoundChoice", &loading::onSoundChoice)
        .Op("onSoundBack", &loading::onSoundBack)
        .Op("checkOut", &loading::checkOut);
}

// The host loses trailing slashes because the path below starts with one. An app id is accepted
// only if it is a non-empty string of unaccented letters, digits, dots and underscores, so it can
// go into the query without escaping; an id such as "my app" leaves the default in place, without
// a log entry.
std::string loading::StoreAddress() {
    std::string host = LinkSetting("store_web_host", kDefaultStoreHost);
    while (!host.empty() && host.back() == '/') host.pop_back();
    std::string id = kDefaultAppId;
    const auto& s = qe::Settings::Section("links");
    if (auto it = s.find("app_id");
        it != s.end() && it->is_string() && !it->get<std::string>().empty() &&
        it->get<std::string>().find_first_not_of(
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._") == std::string::npos)
        id = it->get<std::string>();
    return host + "/store/apps/details?id=" + id;
}

std::string loading::PrivacyAddress() {
    return LinkSetting("privacy_url", "https://quillo.example/privacy");
}

// The bundle points into this component, so it is built for each call and must not outlive the
// component.
loading::Switch loading::SoundSwitch() {
    return {&indexSound, &setTouchSound, &SlideIconSound, &BgSound,
            &txtSoundOn, &txtSoundOff,   Keysave::sound,  true};
}
loading::Switch loading::MusicSwitch() {
    return {&indexMusic,  &setTouchMusic, &SlideIconMusic, &BgMusic,
            &txtMusixcOn, &txtMusicOff,   Keysave::music,  false};
}

void loading::Awake() {
    // The gameplay scene freezes its clock while offline; the home screen has no such guard.
    qe::Time::SetTimeScale(1.0f);
    // Any stored value but 0 counts as on, which keeps the index at 0 or 1 for the toggle in Tap
    // and the comparison in Draw.
    indexSound = qe::Prefs::GetInt(Keysave::sound, 1) == 0 ? 0 : 1;
    indexMusic = qe::Prefs::GetInt(Keysave::music, 1) == 0 ? 0 : 1;
    heath = qe::Prefs::GetInt(Keysave::heath, 0);
}

// Relies on Awake having read heath. The countdown is armed only below the limit, and Update
// disarms it on reaching the limit.
void loading::OnEnable() {
    setTimeHeath = heath < Keysave::limit_Heath;
    timeHeath = qe::Prefs::GetFloat(Keysave::timeheath, 0);
}

// Puts the knob straight at the index, where Tap slides it there. A missing slider, image or text
// is skipped and the rest is still drawn.
void loading::Draw(const Switch& s) {
    const bool on = *s.index == 1;
    if (qe::Slider* sl = s.slider->Get()) sl->SetValueWithoutNotify(float(*s.index));
    if (qe::Image* bg = s.bg->Get()) bg->SetSprite(on ? BgOn : BgOff);
    ShowText(*s.on, on);
    ShowText(*s.off, !on);
}

void loading::Start() {
    tiem_Open = qe::Clock::NowEpoch();
    Draw(SoundSwitch());
    Draw(MusicSwitch());
    // The flags start false, so a tap or drag before this point is ignored.
    setTouchSound = setTouchMusic = true;
    if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->soundName);
    StartSequence(MusicLater());
}

qe::Sequence loading::MusicLater() {
    co_await qe::WaitSeconds(kMusicDelay);
    if (AudioManager* a = AudioManager::Instance) a->MusicGameUI();
}

void loading::Update() {
    const float p = HeartClock::Period();
    if (heath >= HeartClock::kFull) {
        timeHeath = p;
        return;
    }
    if (!setTimeHeath) return;
    timeHeath -= qe::Time::deltaTime();
    // At most one heart is earned per frame, and the overshoot is dropped: 0.01 s left and a 0.03
    // s frame end with one more heart and a full period, not a period less 0.02 s.
    if (timeHeath > 0) return;
    // The same rule as the gameplay scene's countdown: a heart at zero.
    timeHeath = p;
    // Holds the heart and, at the limit, the clock in one change. Below the limit the new
    // countdown stays in timeHeath until checkOut stores it.
    qe::Prefs::Group change;
    heath = std::max(heath, 0) + 1;
    qe::Prefs::SetInt(Keysave::heath, heath);
    if (heath >= Keysave::limit_Heath) {
        setTimeHeath = false;
        heath = Keysave::limit_Heath;
        qe::Prefs::SetInt(Keysave::heath, heath);
        qe::Prefs::SetFloat(Keysave::timeheath, p);
    }
}

// Stores the countdown and the stamp only; the heart count was already stored by Update when it
// changed.
void loading::checkOut() {
    HeartClock::Save(heath, timeHeath);
}

void loading::OnApplicationPause(bool paused) {
    if (paused) checkOut();
}

void loading::OnApplicationQuit() {
    checkOut();
}

void loading::onPlay() {
    checkOut();
    Show(LoadingSceneGamepLay, true);
}

void loading::OnShop() {
    // The clock must be saved before the load begins, while this component still holds the running
    // countdown.
    checkOut();
    auto op = qe::SceneManager::LoadSceneAsync(2);
    if (op) op->allowSceneActivation = true;
    if (EventController* e = EventController::Instance)
        e->LogShow_Shopping(qe::Prefs::GetInt(Keysave::LevelHere, 0), qe::Prefs::GetInt(Keysave::heath, 0),
                            qe::Prefs::GetInt(Keysave::coin, 0), qe::Prefs::GetInt(Keysave::walletstar, 0),
                            "Select_Map");
}

void loading::OnSetting() {
    Show(Setting, true);
}
void loading::OffSetting() {
    Show(Setting, false);
}

// The choice is stored even when no AudioManager exists; if there is one, it is told the new index
// right after.
void loading::Apply(const Switch& s) {
    qe::Prefs::SetInt(s.key, *s.index);
    if (AudioManager* a = AudioManager::Instance) {
        if (s.sound)
            a->setAudio(*s.index);
        else
            a->setMusic(*s.index);
    }
}

void loading::Tap(const Switch& s) {
    // Closed while the knob slides; DragEnd checks the same flag, so neither a tap nor a drag can
    // change the index in the middle of the slide.
    if (!*s.touch) return;
    *s.index = (*s.index + 1) % 2;
    *s.touch = false;
    if (qe::Slider* sl = s.slider->Get()) {
        // The bundle s is a temporary of the caller and is gone when the slide ends, so the
        // callback takes a copy of the flag's pointer.
        bool* touch = s.touch;
        // The flag lives inside this component; the reference lets the callback see that the
        // component is gone and leave the pointer alone.
        qe::Ref<loading> self(this);
        qe::UiTweens::SliderValue(*sl, float(*s.index), kSwitchSeconds)
            ->SetUnscaled(true)
            ->OnComplete([self, touch] {
                if (self) *touch = true;
            });
    } else {
        *s.touch = true;
    }
    const bool on = *s.index == 1;
    if (qe::Image* bg = s.bg->Get()) bg->SetSprite(on ? BgOn : BgOff);
    ShowText(*s.on, on);
    ShowText(*s.off, !on);
    Apply(s);
}

void loading::DragEnd(const Switch& s) {
    qe::Slider* sl = s.slider->Get();
    if (!sl || !*s.touch) return;
    const float v = sl->GetValue();
    // Only the exact ends switch: a drag let go at 1.0 selects on, one let go at 0.98 does not.
    // The comparison also makes the cast to int exact.
    if (v == 0.0f || v == 1.0f) {
        *s.index = int(v);
        Draw(s);
        Apply(s);
    } else {
        // Left between the ends: nothing changes, and the knob goes back to where the switch stands.
        sl->SetValueWithoutNotify(float(*s.index));
    }
}

void loading::SetSound() {
    Tap(SoundSwitch());
}
void loading::SetMusic() {
    Tap(MusicSwitch());
}
void loading::downSound() {
    DragEnd(SoundSwitch());
}
void loading::downMusic() {
    DragEnd(MusicSwitch());
}

void loading::ButtonShare() {
    onSoundChoice();
    qe::ShareSheet::Share(kShareText, kShareText, StoreAddress());
}

void loading::AboutUs() {
    qe::Browser::OpenURL(PrivacyAddress());
}

void loading::closePrivacy() {
    Show(MainScreen, true);
}

void loading::onSoundChoice() {
    if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->soundBtnChoice);
}

void loading::onSoundBack() {
    if (AudioManager* a = AudioManager::Instance) a->PlaySound(a->soundBtnBack);
}

}  // namespace quillo
