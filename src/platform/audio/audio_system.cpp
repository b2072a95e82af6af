/*
 * Owns the sound device and hands out voices, each a channel number paired with a serial that is
 * new for every start. After Init has opened the device, Play picks a channel, and later calls on
 * the voice pass through Owns, which rejects it once another sound has taken that channel.
 * Channels store their volume before master scaling, so a master change is computed from the
 * original values. With no device open, playback calls do nothing.
 */
#include "platform/audio/audio_system.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/synth.hpp"
#include "platform/core/log.hpp"

namespace qe {
namespace {
constexpr int kMaxChannels = 256;
}

AudioSystem& AudioSystem::Get() {
    static AudioSystem sys;
    return sys;
}

bool AudioSystem::Init(const AudioConfig& config) {
    if (tried_) return open_;
    tried_ = true;
    // sdlAudio_ records that our SDL_InitSubSystem succeeded, so the subsystem is released only
    // when we hold it.
    auto silent = [&](const std::string& why) {
        Log("audio: no sound device (" + why + "); running silently");
        if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudio_ = false;
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return silent(SDL_GetError());
    sdlAudio_ = true;
    // SDL has already chosen a driver by now; this call replaces it with the named one.
    if (!config.driver.empty() && SDL_AudioInit(config.driver.c_str()) < 0) return silent(SDL_GetError());
    // No format changes allowed: SDL converts, so clips and the mixer share one format.
    if (Mix_OpenAudioDevice(Synth::kRate, AUDIO_S16SYS, Synth::kChannels, std::max(64, config.bufferFrames),
                            nullptr, 0) < 0)
        return silent(Mix_GetError());
    Mix_Init(MIX_INIT_OGG);  // without it .ogg files fail to decode, each with its own log line
    const int n = std::clamp(config.channels, 1, kMaxChannels);
    // The table takes the count the mixer really allocated, so its indexes match the mixer's
    // channels.
    channels_.assign(size_t(Mix_AllocateChannels(n)), Channel{});
    open_ = true;
    // Brings in a master volume that was set before any channel existed.
    for (int i = 0; i < channelCount(); ++i) Apply(i);
    const char* driver = SDL_GetCurrentAudioDriver();
    Log(std::string("audio: ") + (driver ? driver : "?") + ", " + std::to_string(Synth::kRate) +
        " Hz stereo, " + std::to_string(channelCount()) + " channels");
    return true;
}

void AudioSystem::Shutdown() {
    if (open_) {
        Mix_HaltChannel(-1);
        // Chunks are freed after all channels have halted and while the mixer is still open.
        AudioClip::ReleaseChunks();
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudio_ = false;
    open_ = false;
    // Init may try again after this. nextSerial_ is not reset, so a voice from before cannot match
    // a channel of the next device.
    tried_ = false;
    channels_.clear();
}

void AudioSystem::SetMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.0f, 1.0f);
    for (int i = 0; i < channelCount(); ++i) Apply(i);
}

int AudioSystem::BusyChannels() const {
    return open_ ? Mix_Playing(-1) : 0;
}

int AudioSystem::ChannelVolume(int channel) const {
    if (!open_ || channel < 0 || channel >= channelCount()) return 0;
    // Passing -1 reads the volume without changing it.
    return Mix_Volume(channel, -1);
}

void AudioSystem::Apply(int channel) {
    // Volume 0.5 under master 0.5 gives 0.25 * 128 = 32.
    const float v = channels_[size_t(channel)].volume * master_;
    Mix_Volume(channel, int(std::lround(v * MIX_MAX_VOLUME)));
}

int AudioSystem::FreeChannel() {
    // Only this thread starts sounds, so a channel found idle stays idle until we use it.
    for (int i = 0; i < channelCount(); ++i)
        if (!Mix_Playing(i)) return i;
    if (channelCount() >= kMaxChannels) return -1;
    // Doubling takes 32 channels to 64, and the first new one, index 32, is returned. If the mixer
    // grants no more, the result is -1.
    const int old = channelCount();
    channels_.resize(size_t(Mix_AllocateChannels(std::min(kMaxChannels, old * 2))));
    return channelCount() > old ? old : -1;
}

AudioVoice AudioSystem::Play(AudioClip& clip, bool loop, float volume, AudioVoice reuse) {
    if (!open_) return {};
    Mix_Chunk* chunk = clip.Chunk();
    if (!chunk) return {};
    const int ch = Owns(reuse) ? reuse.channel : FreeChannel();
    if (ch < 0) return {};  // every channel busy at the hard limit: drop the sound
    Channel& c = channels_[size_t(ch)];
    // The new serial makes every earlier voice on this channel stale, including the one passed as
    // reuse.
    c.serial = nextSerial_++;
    c.volume = std::clamp(volume, 0.0f, 1.0f);
    // Volume first, so a sound started muted is never heard for a buffer.
    Apply(ch);
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        // Serials start at 1, so 0 leaves the channel owned by no voice handed out before.
        c.serial = 0;
        return {};
    }
    return {ch, c.serial};
}

bool AudioSystem::Owns(const AudioVoice& v) const {
    // Ownership outlasts the sound: a finished voice still owns its channel until another start
    // takes it, which is why IsActive also asks the mixer.
    return open_ && v.channel >= 0 && v.channel < channelCount() &&
           channels_[size_t(v.channel)].serial == v.serial;
}

bool AudioSystem::IsActive(const AudioVoice& v) const {
    return Owns(v) && Mix_Playing(v.channel);
}

bool AudioSystem::IsPaused(const AudioVoice& v) const {
    // Mix_Paused alone does not tell whether the channel is still in use.
    return IsActive(v) && Mix_Paused(v.channel);
}

void AudioSystem::Stop(const AudioVoice& v) {
    if (Owns(v)) Mix_HaltChannel(v.channel);
}

void AudioSystem::Pause(const AudioVoice& v) {
    if (Owns(v)) Mix_Pause(v.channel);
}

void AudioSystem::Resume(const AudioVoice& v) {
    if (Owns(v)) Mix_Resume(v.channel);
}

void AudioSystem::SetVolume(const AudioVoice& v, float volume) {
    if (!Owns(v)) return;
    channels_[size_t(v.channel)].volume = std::clamp(volume, 0.0f, 1.0f);
    Apply(v.channel);
}

void AudioSystem::StopClip(const AudioClip& clip) {
    if (!open_) return;
    for (int i = 0; i < channelCount(); ++i) {
        Mix_Chunk* c = Mix_GetChunk(i);
        // Mix_GetChunk also returns the last chunk of a finished channel, which may since have
        // been freed, so Mix_Playing is tested before abuf is read. Chunks share the clip's sample
        // buffer, so its address identifies the clip.
        if (c && Mix_Playing(i) && c->abuf == reinterpret_cast<const Uint8*>(clip.samples().data()))
            Mix_HaltChannel(i);
    }
}

void AudioSystem::StopAll() {
    if (open_) Mix_HaltChannel(-1);
}

}  // namespace qe
