#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_voice.hpp"

namespace qe {

class AudioClip;

struct AudioConfig {
    int bufferFrames = 512;  // about 12 ms at 44100 Hz
    int channels = 32;       // grows when every channel is busy
    // SDL audio driver to use instead of SDL's choice (SDL_AUDIODRIVER); tests name
    // one that does not exist to take the no-device path.
    std::string driver;
};

// The sound device and its mixer channels: 44100 Hz, stereo, 16-bit. Without a
// device everything keeps working and nothing is heard; that is logged once.
// Main thread only.
class AudioSystem final {
  public:
    static AudioSystem& Get();

    // True when a device is open. Repeated calls keep the first outcome until Shutdown.
    bool Init(const AudioConfig& config = {});
    void Shutdown();
    bool IsOpen() const { return open_; }

    // Scales every channel; 0..1.
    void SetMasterVolume(float volume);
    float masterVolume() const { return master_; }

    int channelCount() const { return int(channels_.size()); }
    // Channels playing or paused.
    int BusyChannels() const;
    // Mixer volume of a channel, 0..128 (what is actually applied).
    int ChannelVolume(int channel) const;

    // Starts a clip on a free channel (on `reuse`'s channel when it still owns it),
    // looping forever when asked; volume 0..1 before the master volume. Returns an
    // empty voice when silent or the clip is empty.
    AudioVoice Play(AudioClip& clip, bool loop, float volume, AudioVoice reuse = {});
    // Playing or paused, and the channel not taken over by another sound.
    bool IsActive(const AudioVoice& v) const;
    bool IsPaused(const AudioVoice& v) const;
    void Stop(const AudioVoice& v);
    void Pause(const AudioVoice& v);
    void Resume(const AudioVoice& v);
    void SetVolume(const AudioVoice& v, float volume);
    // Stops every channel playing that clip's samples.
    void StopClip(const AudioClip& clip);
    void StopAll();

  private:
    struct Channel {
        uint64_t serial = 0;
        float volume = 1;
    };
    bool Owns(const AudioVoice& v) const;
    int FreeChannel();
    void Apply(int channel);

    std::vector<Channel> channels_;
    uint64_t nextSerial_ = 1;
    float master_ = 1;
    bool open_ = false;
    bool tried_ = false;
    bool sdlAudio_ = false;
};

}  // namespace qe
