/*
 * Plays one-shot clips by name and controls the loops and music tracks through two separate
 * properties: mute, which picks what is heard at the moment, and volume, which follows the
 * player's switches. As neither touches the other, a track unmuted while its volume is 0 stays
 * silent. Awake keeps the first instance across scene loads, and Start then applies the stored
 * switches.
 */
#include "services/audio_manager.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/prefs.hpp"
#include "progress/keysave.hpp"

namespace quillo {

AudioManager* AudioManager::Instance = nullptr;

void AudioManager::Describe(qe::Describer<AudioManager>& d) {
    d.Field("audioSource", &AudioManager::audioSource)
        .Field("audioLever", &AudioManager::audioLever)
        .Field("audioWheel", &AudioManager::audioWheel)
        .Field("audiofoot", &AudioManager::audiofoot)
        .Field("audioUI", &AudioManager::audioUI)
        .Field("audioGamePlay_0", &AudioManager::audioGamePlay_0)
        .Field("audioGamePlay_1", &AudioManager::audioGamePlay_1)
        .Field("indexmusicGame", &AudioManager::indexmusicGame);
#define QUILLO_DESCRIBE_CLIP(name) d.Field(#name, &AudioManager::name);
    QUILLO_AUDIO_CLIPS(QUILLO_DESCRIBE_CLIP)
#undef QUILLO_DESCRIBE_CLIP
    d.Op("PlaySound", &AudioManager::PlaySound)
        .Op("soundSchoiceCharacter", &AudioManager::soundSchoiceCharacter)
        .Op("soundJumpCharacter", &AudioManager::soundJumpCharacter)
        .Op("soundDieCharacter", &AudioManager::soundDieCharacter)
        .Op("muteAudioLever", &AudioManager::muteAudioLever)
        .Op("muteAudioWheel", &AudioManager::muteAudioWheel)
        .Op("muteAudioFoot", &AudioManager::muteAudioFoot)
        .Op("setAudio", &AudioManager::setAudio)
        .Op("setMusic", &AudioManager::setMusic)
        .Op("MusicGameUI", &AudioManager::MusicGameUI)
        .Op("MusicGamePlay", &AudioManager::MusicGamePlay)
        .Op("MusicMuteGame", &AudioManager::MusicMuteGame);
}
QE_REGISTER_COMPONENT(AudioManager, "AudioManager");

namespace {
// An unset source is skipped, so the methods below work with some of them unassigned.
void Mute(const qe::Ref<qe::AudioSource>& s, bool muted) {
    if (qe::AudioSource* a = s.Get()) a->SetMute(muted);
}
void Volume(const qe::Ref<qe::AudioSource>& s, float v) {
    if (qe::AudioSource* a = s.Get()) a->SetVolume(v);
}
}  // namespace

void AudioManager::Awake() {
    if (Instance && Instance != this) {
        qe::Destroy(&gameObject());
        return;
    }
    Instance = this;
    qe::DontDestroyOnLoad(&gameObject());
}

void AudioManager::OnDestroy() {
    // A surplus copy being destroyed must not clear the pointer to the live one.
    if (Instance == this) Instance = nullptr;
}

void AudioManager::Start() {
    if (Instance != this) return;
    // With nothing stored both switches count as on, through the default 1.
    setAudio(qe::Prefs::GetInt(Keysave::sound, 1));
    setMusic(qe::Prefs::GetInt(Keysave::music, 1));
}

void AudioManager::PlaySound(const std::string& clip) {
    if (qe::AudioSource* a = audioSource.Get()) a->PlayOneShot(clip);
}

void AudioManager::soundSchoiceCharacter(int val) {
    // val is the index into this list: 1 plays soundChoiceVodoro, while -1 or 3 plays nothing. The
    // jump and die lists keep the same order of characters.
    const std::string* clips[] = {&soundChoiceDarivo, &soundChoiceVodoro, &VW_KP_GP_BogaChoice};
    if (val >= 0 && val < 3) PlaySound(*clips[val]);
}

void AudioManager::soundJumpCharacter(int val) {
    const std::string* clips[] = {&soundJumpDarivo, &soundJumpVodoro, &VW_KP_GP_BogaJump};
    if (val >= 0 && val < 3) PlaySound(*clips[val]);
}

void AudioManager::soundDieCharacter(int val) {
    const std::string* clips[] = {&soundDieDarivo, &soundDieVodoro, &VW_KP_GP_BogaSkill};
    if (val >= 0 && val < 3) PlaySound(*clips[val]);
}

// The flag means audible: true unmutes the loop, false mutes it.
void AudioManager::muteAudioLever(bool val) { Mute(audioLever, !val); }
void AudioManager::muteAudioWheel(bool val) { Mute(audioWheel, !val); }

void AudioManager::muteAudioFoot(bool val) {
    qe::AudioSource* a = audiofoot.Get();
    if (!a) return;
    // Runs for false as well, so the loop restarts even when it is about to be muted.
    a->Play();  // from the start of the loop
    a->SetMute(!val);
}

void AudioManager::setAudio(int val) {
    // The switch value becomes the volume itself: 0 for silent, 1 for full.
    const float v = float(val);
    Volume(audioSource, v);
    Volume(audioLever, v);
    Volume(audioWheel, v);
    Volume(audiofoot, v);
}

void AudioManager::setMusic(int val) {
    const float v = float(val);
    Volume(audioUI, v);
    Volume(audioGamePlay_0, v);
    Volume(audioGamePlay_1, v);
}

void AudioManager::UnmuteGameTrack() {
    // The lowest bit picks the track: 0 and 2 let audioGamePlay_0 be heard, 1 and 3
    // audioGamePlay_1, and the other one is muted.
    const bool second = (indexmusicGame & 1) == 1;
    Mute(audioGamePlay_1, !second);
    Mute(audioGamePlay_0, second);
}

void AudioManager::MusicGameUI() {
    Mute(audioUI, false);
    UnmuteGameTrack();
}

void AudioManager::MusicGamePlay() {
    Mute(audioUI, true);
    UnmuteGameTrack();
    // Raised after the choice, so calls in a row alternate: from 0 the first picks audioGamePlay_0
    // and the next audioGamePlay_1.
    ++indexmusicGame;
}

void AudioManager::MusicMuteGame() {
    Mute(audioUI, true);
    Mute(audioGamePlay_0, true);
    Mute(audioGamePlay_1, true);
}

}  // namespace quillo
