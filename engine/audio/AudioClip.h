#pragma once
// A sound: its name, its length and where its samples are. The samples are either a sound file (read
// by the sound device when it first plays the clip) or 16-bit samples made in memory. A clip with
// neither is silent but keeps its length, so that the game's playback state is the same with or
// without a sound device.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class AudioClip {
  public:
    std::string name;
    float length = 0;  // seconds; 0 or less: unknown, the sound plays until stopped

    std::filesystem::path file;    // empty: no file
    std::vector<int16_t> samples;  // interleaved by channel; used when there is no file
    int frequency = 0;             // samples per second of `samples`
    int channels = 1;
    // Never reused within the process, so a sound device can keep what it decoded per clip.
    uint64_t id = NextId();

    AudioClip() = default;
    AudioClip(std::string clipName, float seconds) : name(std::move(clipName)), length(seconds) {}

    bool silent() const { return file.empty() && samples.empty(); }

    // A clip of an Ogg Vorbis file, its length read from the file's headers. A missing or unreadable
    // file gives a silent clip of `fallbackLength` seconds and one log line.
    static std::shared_ptr<AudioClip> FromFile(const std::string& name, const std::filesystem::path& path,
                                               float fallbackLength);
    // A clip of samples made in memory (mono or interleaved stereo).
    static std::shared_ptr<AudioClip> FromSamples(const std::string& name, std::vector<int16_t> samples,
                                                  int frequency, int channels = 1);
    // The length in seconds of an Ogg Vorbis stream, or a negative number (with the reason) when the
    // bytes are not one.
    static double OggVorbisLength(const std::string& bytes, std::string* why);

  private:
    static uint64_t NextId() {
        static std::atomic<uint64_t> next{1};
        return next++;
    }
};
