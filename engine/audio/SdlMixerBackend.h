#pragma once
// The sound device of a windowed run: SDL's audio through SDL_mixer, one mixer channel per voice.
// Clips are decoded once (a file when first played, samples made in memory likewise) and kept until
// the device closes. SDL picks the driver as usual (SDL_AUDIODRIVER: "dummy" consumes the sound
// without a sound card, "disk" writes the mixed output to SDL_DISKAUDIOFILE).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

class SdlMixerBackend : public AudioBackend {
  public:
    SdlMixerBackend() = default;
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    // Opens the default sound device; false (with the reason) when there is none.
    bool open(std::string* error);
    void close();
    bool isOpen() const { return open_; }
    // The device's driver name ("pulseaudio", "alsa", "dummy", ...), empty while closed.
    std::string driver() const;

    int play(const AudioClip& clip, float volume, bool loop) override;
    void stop(int voice) override;
    void pause(int voice) override;
    void resume(int voice) override;
    void setVolume(int voice, float volume) override;
    void setLoop(int voice, bool loop) override;
    // Restarts the voices that were told to loop after they began a single pass, and lets the ended
    // ones go.
    void endFrame() override;

    // Whether the voice is still playing (or paused) on the device.
    bool sounding(int voice) const;

  private:
    struct Channel {
        int voice = 0;  // 0: free
        Mix_Chunk* chunk = nullptr;
        bool loop = false;         // what the game asked for
        bool passLooping = false;  // the channel was started to repeat
        bool paused = false;
        uint64_t startedMs = 0;  // when the current pass began (moved on by pauses)
        uint64_t pausedMs = 0;
        uint64_t lengthMs = 0;
    };
    Mix_Chunk* chunkFor(const AudioClip& clip);
    int channelOf(int voice) const;
    void start(int channel, bool repeat);
    uint64_t chunkMs(const Mix_Chunk* chunk) const;

    bool open_ = false;
    int frequency_ = 0;
    int bytesPerFrame_ = 0;
    int nextVoice_ = 1;
    bool warnedFull_ = false;
    std::vector<Channel> channels_;
    std::map<std::string, Mix_Chunk*> files_;  // by path; null: could not be decoded
    std::map<uint64_t, Mix_Chunk*> made_;      // samples made in memory, by clip id
};
