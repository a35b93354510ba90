#pragma once
// Frame step 10 (after the destroys): makes the sound device follow every audio source's playback
// state, with the listener's master volume and pause applied. Without a backend (headless runs) it
// does nothing and the sources keep their state alone. A source that is destroyed stops its looping
// voices at once and lets the others play out, so a scene load silences the music it removes but a
// button's click that loaded it is heard; the kept objects' sounds play on.
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"

class AudioSource;

class AudioModule : public EngineModule {
  public:
    AudioModule();
    ~AudioModule() override;

    void endFrame() override;
    // Resets the listener's master volume and pause (a new run's defaults).
    void reset() override;

    // Replaces the backend (null: silence); the old one's voices are stopped first, and what is still
    // playing starts afresh on the new one at the end of the frame.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* backend() const { return backend_.get(); }

    // The installed module, or null.
    static AudioModule* Get();

  private:
    friend class AudioSource;
    static void Register(AudioSource* s);
    static void Unregister(AudioSource* s);
    // The source is going: hands its voices over to play out or stop (AudioSource::leaveVoices).
    static void Leave(AudioSource* s);

    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;  // in creation order
    static inline AudioModule* installed_ = nullptr;
};
