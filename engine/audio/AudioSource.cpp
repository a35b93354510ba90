/*
 * Simulates playback with timers: the clip's position counts up and each one-shot's remaining time
 * counts down, both by frame time scaled with pitch. Play and PlayOneShot share one start check
 * and one trace call. Update ends what has run out, and disabling the source stops everything.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

bool AudioSource::canStart(const char* what) const {
    if (isActiveAndEnabled()) return true;
    std::string owner = gameObject() ? gameObject()->name : std::string("?");
    Debug::LogWarning(std::string("Can not ") + what + " a disabled audio source ('" + owner + "')");
    return false;
}

void AudioSource::traceStart(const AudioClip* c) {
    ++timesPlayed_;
    Trace::Event("sound", (gameObject() ? gameObject()->name : std::string("?")) + " " + (c ? c->name : ""));
}

void AudioSource::Play() {
    if (!canStart("play")) return;
    playing_ = clip != nullptr;
    paused_ = false;
    time_ = 0;
    if (playing_) traceStart(clip.get());
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::endClip() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
}

void AudioSource::Stop() {
    endClip();
    oneShotsLeft_.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> c, float) {
    if (!c || !canStart("play one shot on")) return;
    // Unknown lengths are stored as -1 because a 0 would be erased by the next Update.
    oneShotsLeft_.push_back(c->length > 0 ? c->length : -1.0f);
    traceStart(c.get());
}

bool AudioSource::isPlaying() const {
    return (playing_ && !paused_) || !oneShotsLeft_.empty();
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip && !playing_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Update() {
    if (AudioListener::pause) return;
    float step = Time::deltaTime * std::fabs(pitch);
    // Clamping to exactly 0 lets the erase below match by equality.
    for (float& left : oneShotsLeft_)
        if (left >= 0) left = std::max(0.0f, left - step);
    oneShotsLeft_.erase(std::remove(oneShotsLeft_.begin(), oneShotsLeft_.end(), 0.0f), oneShotsLeft_.end());
    // Pause holds the clip but not the one-shots, which have already counted down above.
    if (!playing_ || paused_) return;
    time_ += step;
    float len = clip ? clip->length : 0;
    if (len > 0 && time_ >= len) {
        // The overshoot is kept: 1.05 s into a looping 1 s clip becomes 0.05.
        if (loop)
            time_ = std::fmod(time_, len);
        else
            endClip();
    }
}
