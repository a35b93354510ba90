#pragma once
// Plays a clip on its object (playback state only; no sound device is used). Play starts the clip
// from the beginning; a clip that does not loop stops at its end. PlayOneShot plays a clip over
// whatever is playing without changing `clip`; isPlaying is true while either plays. With
// playOnAwake the clip starts when the object becomes active. A source that is disabled or on an
// inactive object does not start (one warning line). Every start is counted in timesPlayed and
// written to the trace as kind "sound" ("<object> <clip>").
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float pitch = 1;
    float volume = 1;  // 0..1; values outside count as the nearest end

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
    bool canStart(const char* what) const;
    void traceStart(const AudioClip* c);
    void endClip();

    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    std::vector<float> oneShotsLeft_;  // seconds left of each one-shot; < 0: length unknown
    int timesPlayed_ = 0;
};
