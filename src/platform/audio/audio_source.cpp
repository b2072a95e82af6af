/*
 * Plays a named clip on one main voice and overlapping one-shots on voices of their own, all
 * through the shared AudioSystem. Volume and mute reach the channels through Effective, and the
 * applied copies let Update notice fields that were written directly. The source holds voice
 * handles, not channels: AudioSystem ignores a handle whose channel another sound has taken, so
 * finished one-shots need no callback and are dropped when the list is next pruned.
 */
#include "platform/audio/audio_source.hpp"

#include <algorithm>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_system.hpp"

namespace qe {

QE_REGISTER_COMPONENT(AudioSource, "AudioSource");

void AudioSource::Describe(Describer<AudioSource>& d) {
    d.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("pitch", &AudioSource::pitch);
    // PlayOneShot is overloaded, so the cast picks the version that takes a clip name.
    d.Op("Play", &AudioSource::Play)
        .Op("Stop", &AudioSource::Stop)
        .Op("Pause", &AudioSource::Pause)
        .Op("UnPause", &AudioSource::UnPause)
        .Op("PlayOneShot",
            static_cast<void (AudioSource::*)(const std::string&, float)>(&AudioSource::PlayOneShot))
        .Op("SetMute", &AudioSource::SetMute)
        .Op("SetVolume", &AudioSource::SetVolume)
        .Op("SetClip", &AudioSource::SetClip);
}

float AudioSource::Effective(float scale) const {
    // A scale above 1 can lift a quiet source but not pass full volume: 0.5 * 1.5 gives 0.75,
    // while 0.8 * 1.5 = 1.2 is cut to 1.
    return mute ? 0.0f : std::clamp(volume * scale, 0.0f, 1.0f);
}

void AudioSource::Play() {
    AudioSystem& sys = AudioSystem::Get();
    paused_ = false;
    if (!sys.IsOpen()) return;  // silent: not even worth rendering the clip
    AudioClip* c = clip.empty() ? nullptr : AudioClip::Load(clip);
    // An empty or unknown name silences the main voice instead of leaving the previous clip
    // running.
    if (!c) {
        sys.Stop(main_);
        main_ = {};
        return;
    }
    // Handing over main_ restarts the sound on the channel it still owns, so repeated calls do not
    // layer copies of the clip.
    main_ = sys.Play(*c->Pitched(pitch), loop, Effective(1), main_);
    appliedVolume_ = volume;
    appliedMute_ = mute;
}

void AudioSource::Stop() {
    AudioSystem& sys = AudioSystem::Get();
    sys.Stop(main_);
    main_ = {};
    for (auto& s : oneShots_) sys.Stop(s.voice);
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    AudioSystem& sys = AudioSystem::Get();
    sys.Pause(main_);
    for (auto& s : oneShots_) sys.Pause(s.voice);
    paused_ = true;
}

void AudioSource::UnPause() {
    AudioSystem& sys = AudioSystem::Get();
    sys.Resume(main_);
    for (auto& s : oneShots_) sys.Resume(s.voice);
    paused_ = false;
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    // Tested before Load, so nothing is decoded or rendered while there is no device.
    if (!AudioSystem::Get().IsOpen()) return;
    PlayOneShot(AudioClip::Load(clipName), volumeScale);
}

void AudioSource::PlayOneShot(AudioClip* c, float volumeScale) {
    AudioSystem& sys = AudioSystem::Get();
    if (!c || !sys.IsOpen()) return;
    // Pruning on each new one-shot keeps the list from growing with every sound fired.
    PruneOneShots();
    const float scale = std::max(0.0f, volumeScale);
    AudioVoice v = sys.Play(*c->Pitched(pitch), false, Effective(scale));
    if (!v.valid()) return;
    // A one-shot started during a pause is held with the rest and heard after UnPause.
    if (paused_) sys.Pause(v);
    // The caller's scale is stored, not the effective volume, so ApplyVolume can work it out
    // afresh when volume or mute changes.
    oneShots_.push_back({v, scale});
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    AudioSystem& sys = AudioSystem::Get();
    if (sys.IsActive(main_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&](const OneShot& s) { return sys.IsActive(s.voice); });
}

void AudioSource::SetMute(bool m) {
    mute = m;
    ApplyVolume();
}

void AudioSource::SetVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    ApplyVolume();
}

int AudioSource::channel() const {
    return AudioSystem::Get().IsActive(main_) ? main_.channel : -1;
}

std::vector<int> AudioSource::oneShotChannels() const {
    std::vector<int> out;
    // Finished one-shots may stay listed until the next prune, so each voice is checked.
    for (auto& s : oneShots_)
        if (AudioSystem::Get().IsActive(s.voice)) out.push_back(s.voice.channel);
    return out;
}

void AudioSource::ApplyVolume() {
    AudioSystem& sys = AudioSystem::Get();
    sys.SetVolume(main_, Effective(1));
    PruneOneShots();
    for (auto& s : oneShots_) sys.SetVolume(s.voice, Effective(s.scale));
    appliedVolume_ = volume;
    appliedMute_ = mute;
}

void AudioSource::PruneOneShots() {
    AudioSystem& sys = AudioSystem::Get();
    std::erase_if(oneShots_, [&](const OneShot& s) { return !sys.IsActive(s.voice); });
}

void AudioSource::OnEnable() {
    // OnDisable stops the clip, so enabling the source again starts it from the beginning.
    if (playOnAwake) Play();
}

void AudioSource::Update() {
    // Fields written directly (templates, the inspector) take effect here.
    if (volume != appliedVolume_ || mute != appliedMute_) ApplyVolume();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace qe
