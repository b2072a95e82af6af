#pragma once
#include <string>
#include <vector>

#include "platform/audio/audio_voice.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {

class AudioClip;

// Plays a named clip on the object. The main clip (Play) may loop; one-shots
// overlap on channels of their own and follow the source's volume and mute.
// Muting only turns the channels down, so a muted loop keeps its place and is
// heard again from there when unmuted. Music loops are sources like any other:
// SDL_mixer has a single music stream, and the game keeps several music loops
// running muted at once.
class AudioSource final : public Component {
  public:
    std::string clip;
    float volume = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    float pitch = 1;  // 0.1..4; resamples the clip, so it also changes its length; read at Play

    static void Describe(Describer<AudioSource>& d);

    // Starts the main clip from its beginning (restarts it when already playing).
    void Play();
    void Stop();  // the main clip and every one-shot
    void Pause();
    void UnPause();
    void PlayOneShot(const std::string& clipName, float volumeScale = 1);
    void PlayOneShot(AudioClip* c, float volumeScale = 1);
    // Something of this source is heard or would be if unmuted; false while paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    void SetMute(bool m);
    void SetVolume(float v);
    void SetClip(const std::string& name) { clip = name; }

    // Channel of the main clip, -1 when it does not play (for tests and the inspector).
    int channel() const;
    // Channels of one-shots still playing.
    std::vector<int> oneShotChannels() const;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    float Effective(float scale) const;
    void ApplyVolume();
    void PruneOneShots();

    struct OneShot {
        AudioVoice voice;
        float scale;
    };
    AudioVoice main_;
    std::vector<OneShot> oneShots_;
    bool paused_ = false;
    float appliedVolume_ = 1;
    bool appliedMute_ = false;
};

}  // namespace qe
