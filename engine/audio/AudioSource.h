#pragma once
// Plays a clip on its object. Play starts the clip from the beginning; a clip that does not loop stops
// at its end on the game clock. PlayOneShot plays a clip over whatever is playing without changing
// `clip`; isPlaying is true while either plays. With playOnAwake the clip starts when the object
// becomes active. A source that is disabled or on an inactive object does not start (one warning
// line). Every start is counted in timesPlayed and written to the trace as kind "sound"
// ("<object> <clip>").
//
// The playback state above is the game's; the audio module (AudioModule.h) makes a sound device
// follow it at the end of each frame, so that fields set in the same frame as Play (volume, loop)
// are the ones the device starts with.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

class AudioBackend;

class AudioSource : public Behaviour {
  public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float pitch = 1;   // speeds the game clock's playback; sound devices play at the clip's own rate
    float volume = 1;  // 0..1; values outside count as the nearest end

    AudioSource();
    ~AudioSource() override;

    void Play();
    void Pause();
    void UnPause();
    void Stop();  // also ends one-shots
    void PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale = 1);
    bool isPlaying() const;
    float time() const { return time_; }
    int timesPlayed() const { return timesPlayed_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    friend class AudioModule;

    bool canStart(const char* what) const;
    void traceStart(const AudioClip* c);
    void endClip();
    // Brings the backend's voices in line with the playback state; `master` is the listener's volume.
    void syncVoices(AudioBackend& backend, float master, bool holdAll);
    // Stops every voice this source has on the backend and forgets them.
    void releaseVoices(AudioBackend& backend);
    // As the source goes: its sounds that do not loop play on to their end, those asked for in this
    // frame included (a button's click when the press loads another scene); looping ones stop.
    void leaveVoices(AudioBackend& backend, float master, bool holdAll);

    // What a voice was last told; volume < 0: not yet.
    struct Voice {
        int id = 0;
        float volume = -1;
        bool loop = false;
        bool held = false;
    };
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float scale = 1;
        float left = -1;  // seconds left on the game clock; < 0: length unknown
        bool sent = false;
        Voice voice;
    };
    void syncVoice(AudioBackend& backend, Voice& v, float volume, bool loops, bool held);
    void stopEndedVoices(AudioBackend& backend);
    // The main clip's volume on the device: the source's own, muted or not, times `master`.
    float baseVolume(float master) const;

    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    std::vector<OneShot> oneShots_;
    int timesPlayed_ = 0;
    // Each Play of a clip is a new start; the device's voice belongs to the start it was made for.
    uint64_t starts_ = 0;
    uint64_t startSent_ = 0;
    Voice main_;
    std::vector<int> endedVoices_;  // voices whose sound ended on the game clock, to stop on the device
};
