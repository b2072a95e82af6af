/*
 * Runs the pause dialog: enabling it reloads both switches from the store and stops game time,
 * disabling it sets time running again. Sound and music share one set of methods, which work on a
 * Switch, a bundle of pointers to the fields of one setting. A tap goes through Flip and a
 * finished drag through DragEnded, and both end in Take, which redraws, stores and applies the
 * value. The ways out deactivate the object, so OnDisable restores the time scale for all of them.
 */
#include "play/pause_manager.hpp"

#include "platform/core/game_object.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/time/time.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_tweens.hpp"
#include "play/canvas_manager.hpp"
#include "progress/keysave.hpp"
#include "services/api.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(pauseManager, "pauseManager");

namespace {
void Show(const qe::Ref<qe::GameObject>& r, bool on) {
    if (qe::GameObject* go = r.Get()) go->SetActive(on);
}
void ShowText(const qe::Ref<qe::Text>& r, bool on) {
    if (qe::Text* t = r.Get()) t->gameObject().SetActive(on);
}
}  // namespace

void pauseManager::Describe(qe::Describer<pauseManager>& d) {
    d.Field("SlideIconSound", &pauseManager::SlideIconSound)
        .Field("SlideIconMusic", &pauseManager::SlideIconMusic)
        .Field("BgSound", &pauseManager::BgSound)
        .Field("BgMusic", &pauseManager::BgMusic)
        .Field("BgOn", &pauseManager::BgOn)
        .Field("BgOff", &pauseManager::BgOff)
        .Field("txtSoundOn", &pauseManager::txtSoundOn)
        .Field("txtSoundOff", &pauseManager::txtSoundOff)
        .Field("txtMusixcOn", &pauseManager::txtMusixcOn)
        .Field("txtMusicOff", &pauseManager::txtMusicOff)
        .Field("IconSound", &pauseManager::IconSound)
        .Field("IconMusic", &pauseManager::IconMusic)
        .Field("AreYouSure", &pauseManager::AreYouSure)
        .Field("loseandwin", &pauseManager::loseandwin)
        .Field("selectLevel", &pauseManager::selectLevel)
        .Field("indexSound", &pauseManager::indexSound)
        .Field("indexMusic", &pauseManager::indexMusic)
        .Field("setTouchSound", &pauseManager::setTouchSound)
        .Field("setTouchMusic", &pauseManager::setTouchMusic)
        .Op("Close", &pauseManager::Close)
        .Op("Replay", &pauseManager::Replay)
        .Op("openAREyS", &pauseManager::openAREyS)
        .Op("OnSound", &pauseManager::OnSound)
        .Op("OnMusic", &pauseManager::OnMusic)
        .Op("downSound", &pauseManager::downSound)
        .Op("downMusic", &pauseManager::downMusic)
        .Op("showInter", &pauseManager::showInter)
        .Op("OnShop", &pauseManager::OnShop);
}

// The pointers lead into this component, so a Switch is built afresh for each call and must not
// outlive the dialog.
pauseManager::Switch pauseManager::SoundSwitch() {
    return {&indexSound, &setTouchSound, &SlideIconSound, &BgSound,
            &txtSoundOn, &txtSoundOff,   Keysave::sound,  false};
}
pauseManager::Switch pauseManager::MusicSwitch() {
    return {&indexMusic,  &setTouchMusic, &SlideIconMusic, &BgMusic,
            &txtMusixcOn, &txtMusicOff,   Keysave::music,  true};
}

// With nothing stored yet, both settings start as on.
void pauseManager::Awake() {
    indexSound = qe::Prefs::GetInt(Keysave::sound, 1);
    indexMusic = qe::Prefs::GetInt(Keysave::music, 1);
}

void pauseManager::OnEnable() {
    // The home screen may have changed them since this scene woke.
    indexSound = qe::Prefs::GetInt(Keysave::sound, 1) != 0 ? 1 : 0;
    // Any non-zero value becomes 1, because Draw compares with 1 and the slider runs between 0 and
    // 1.
    indexMusic = qe::Prefs::GetInt(Keysave::music, 1) != 0 ? 1 : 0;
    for (const Switch& s : {SoundSwitch(), MusicSwitch()}) {
        // Set silently: this only mirrors the stored value and must not count as a change by the
        // player.
        if (qe::Slider* sl = s.slider->Get()) sl->SetValueWithoutNotify(float(*s.index));
        Draw(s);
        *s.touch = true;
    }
    qe::Time::SetTimeScale(0);
}

void pauseManager::OnDisable() {
    // The hub's guard takes over again next frame (no network keeps it frozen).
    qe::Time::SetTimeScale(1);
}

void pauseManager::Draw(const Switch& s) {
    const bool on = *s.index == 1;
    if (qe::Image* bg = s.bg->Get()) bg->SetSprite(on ? BgOn : BgOff);
    ShowText(*s.on, on);
    ShowText(*s.off, !on);
}

// The last step of a tap or drag. The value is stored first and then passed to the audio manager
// if there is one, so the choice is kept even without it.
void pauseManager::Take(const Switch& s, int value) {
    *s.index = value;
    Draw(s);
    qe::Prefs::SetInt(s.key, value);
    if (AudioManager* a = AudioManager::Instance) s.music ? a->setMusic(value) : a->setAudio(value);
}

// The touch flag is a latch: it drops when a tap is accepted and rises again when the slider has
// arrived, so taps in between are ignored.
void pauseManager::Flip(const Switch& s) {
    if (!*s.touch) return;
    *s.touch = false;
    // Swaps 0 and 1: from 1, (1 + 1) % 2 gives 0; from 0 it gives 1.
    const int value = (*s.index + 1) % 2;
    bool* touch = s.touch;
    qe::Ref<pauseManager> self(this);
    if (qe::Slider* sl = s.slider->Get()) {
        // Unscaled: the game is frozen while the dialog is open.
        qe::UiTweens::SliderValue(*sl, float(value), kSwitchSeconds)
            ->SetUnscaled(true)
            ->OnComplete([self, touch] {
                // touch points into the component, so it may be written only while the dialog
                // still exists.
                if (self) *touch = true;
            });
    } else {
        *touch = true;
    }
    // Applied at once, without waiting for the slider to finish its move.
    Take(s, value);
}

void pauseManager::OnSound() {
    Flip(SoundSwitch());
}
void pauseManager::OnMusic() {
    Flip(MusicSwitch());
}

void pauseManager::DragEnded(const Switch& s) {
    qe::Slider* sl = s.slider->Get();
    // While a tap's slide is running the latch is down, and a drag end is ignored so it cannot
    // take a value from the moving slider.
    if (!sl || !*s.touch) return;
    const float v = sl->GetValue();
    // Only the two ends count. A slider released at 0.5 leaves the setting as it was.
    if (v == 0.0f || v == 1.0f) Take(s, int(v));
}

void pauseManager::downSound() {
    DragEnded(SoundSwitch());
}
void pauseManager::downMusic() {
    DragEnded(MusicSwitch());
}

void pauseManager::Close() {
    gameObject().SetActive(false);
}

// Restarting costs a heart and needs another to play with, so two are the minimum. With fewer, the
// player goes to the map and is offered more hearts.
void pauseManager::Replay() {
    CanvasManager* hub = CanvasManager::Instance;
    if (hub) {
        // Covers both branches, so the heart and progress changes of one press are stored
        // together.
        qe::Prefs::Group restart;
        if (hub->heath >= 2) {
            hub->ontimeAnimHeath();
            hub->onReplay();
        } else {
            // The last heart: no restart, back to the map with the offer of more.
            hub->nextlevelInWin();
            hub->ontimeAnimHeath();
            // The argument is a difference, not a new total: the last heart goes from 1 to 0.
            hub->SetHeath(-1);
            Show(loseandwin, true);
            Show(selectLevel, true);
            qe::Prefs::SetInt(Keysave::playing, 0);
            hub->OpenMoreHearts();
        }
    }
    gameObject().SetActive(false);
}

void pauseManager::openAREyS() {
    // The question is opened before this dialog closes itself; closing also sets game time running
    // through OnDisable.
    Show(AreYouSure, true);
    gameObject().SetActive(false);
}

void pauseManager::showInter() {
    if (API::Instance && qe::Prefs::GetInt(Keysave::config_showfull_each_action, 0) == 1)
        API::Instance->ShowFull(nullptr);
}

}  // namespace quillo
