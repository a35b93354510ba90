#pragma once
// A stand-in sound device: records every call with the frame it came in, and plays nothing. Install()
// puts a new one into the audio module (which owns it) and returns it; Remove() takes it out again.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct AudioCall {
    enum Kind { Play, Stop, Pause, Resume, Volume, Loop };
    Kind kind = Play;
    int frame = 0;
    int voice = 0;
    std::string clip;   // the voice's clip
    float volume = 0;   // Play, Volume
    bool loop = false;  // Play, Loop
};

class RecordingAudioBackend : public AudioBackend {
  public:
    static RecordingAudioBackend* Install();
    static void Remove();

    int play(const AudioClip& clip, float volume, bool loop) override;
    void stop(int voice) override { add(AudioCall::Stop, voice); }
    void pause(int voice) override { add(AudioCall::Pause, voice); }
    void resume(int voice) override { add(AudioCall::Resume, voice); }
    void setVolume(int voice, float volume) override { add(AudioCall::Volume, voice, volume); }
    void setLoop(int voice, bool loop) override { add(AudioCall::Loop, voice, 0, loop); }

    // Every call so far; shared, so that a test can still read it after the module has let the
    // recorder go.
    std::shared_ptr<std::vector<AudioCall>> record = std::make_shared<std::vector<AudioCall>>();
    const std::vector<AudioCall>& calls() const { return *record; }

    // The calls of one kind (and clip, when given), oldest first.
    std::vector<AudioCall> of(AudioCall::Kind kind, const std::string& clip = "") const;
    // The calls since `from` (an index into calls).
    std::vector<AudioCall> since(size_t from) const;
    // One line per call, for failure messages.
    std::string describe() const;

  private:
    void add(AudioCall::Kind kind, int voice, float volume = 0, bool loop = false);
    std::vector<std::string> clipOf_{""};  // by voice id
};
