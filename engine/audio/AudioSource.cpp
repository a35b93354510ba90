/*
 * Keeps two layers apart: what the game believes is playing, moved on by Play, Stop and Update,
 * and the voices last requested from the device. syncVoices compares the two at the end of a frame
 * and sends only the differences, so the calls above it never touch the device. leaveVoices and
 * releaseVoices are the two ways to part from the voices, by letting sounds finish or by stopping
 * them.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

AudioSource::AudioSource() {
    AudioModule::Register(this);
}

AudioSource::~AudioSource() {
    AudioModule::Unregister(this);
}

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
    // Without a clip this acts as a stop of the main sound: playing_ turns false and the next sync
    // ends the old voice.
    playing_ = clip != nullptr;
    paused_ = false;
    time_ = 0;
    if (playing_) {
        ++starts_;
        traceStart(clip.get());
    }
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
    // Only the one-shots need their ids saved, because the list that holds them is cleared. The
    // main voice stays in main_, where syncVoices stops it on seeing playing_ false.
    for (const OneShot& s : oneShots_)
        if (s.voice.id) endedVoices_.push_back(s.voice.id);
    oneShots_.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
    if (!c || !canStart("play one shot on")) return;
    traceStart(c.get());
    OneShot s;
    // A length of 0 or less becomes -1, which Update never counts down, so such a one-shot keeps
    // isPlaying true until Stop.
    s.left = c->length > 0 ? c->length : -1.0f;
    s.scale = volumeScale;
    s.clip = std::move(c);
    oneShots_.push_back(std::move(s));
}

bool AudioSource::isPlaying() const {
    return (playing_ && !paused_) || !oneShots_.empty();
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip && !playing_) Play();
}

// Leave has to run before Stop, which would forget the sounds that are to play out. Stop is needed
// after it as well: leaveVoices sets startSent_ to 0, and a source still marked as playing would
// start its clip again when the destructor calls Leave once more.
void AudioSource::OnDisable() {
    // Going with its object (a scene load among others): a click asked for just now is still heard.
    if (gameObject() && gameObject()->destroyPending()) AudioModule::Leave(this);
    Stop();
}

void AudioSource::Update() {
    if (AudioListener::pause) return;
    float step = Time::deltaTime * std::fabs(pitch);
    // The clamp makes a finished one-shot exactly 0, which the test below relies on. One-shots
    // count down even while the main clip is paused.
    for (OneShot& s : oneShots_)
        if (s.left >= 0) s.left = std::max(0.0f, s.left - step);
    auto ended =
        std::remove_if(oneShots_.begin(), oneShots_.end(), [](const OneShot& s) { return s.left == 0; });
    for (auto it = ended; it != oneShots_.end(); ++it)
        if (it->voice.id) endedVoices_.push_back(it->voice.id);
    oneShots_.erase(ended, oneShots_.end());
    if (!playing_ || paused_) return;
    time_ += step;
    float len = clip ? clip->length : 0;
    if (len > 0 && time_ >= len) {
        // The remainder is kept, so a long frame does not shift the loop: 1.4 s plus a step of 0.4
        // s in a 1.5 s clip gives 0.3 s.
        if (loop)
            time_ = std::fmod(time_, len);
        else
            endClip();
    }
}

void AudioSource::stopEndedVoices(AudioBackend& backend) {
    for (int id : endedVoices_) backend.stop(id);
    endedVoices_.clear();
}

float AudioSource::baseVolume(float master) const {
    return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * master;
}

void AudioSource::syncVoice(AudioBackend& backend, Voice& v, float vol, bool loops, bool held) {
    if (!v.id) return;
    if (vol != v.volume) backend.setVolume(v.id, vol);
    if (loops != v.loop) backend.setLoop(v.id, loops);
    if (held != v.held) held ? backend.pause(v.id) : backend.resume(v.id);
    v.volume = vol;
    v.loop = loops;
    v.held = held;
}

void AudioSource::syncVoices(AudioBackend& backend, float master, bool holdAll) {
    stopEndedVoices(backend);
    const float base = baseVolume(master);

    // Comparing start counts catches a Play during playback, which playing_ alone would not show.
    // Two Plays in one frame still give one voice.
    if (starts_ != startSent_ || !playing_) {
        if (main_.id) backend.stop(main_.id);
        main_ = Voice{};
    }
    // The clip may have been taken away since Play: the game clock plays on, the device has nothing.
    if (playing_ && starts_ != startSent_) {
        startSent_ = starts_;
        main_.id = clip ? backend.play(*clip, base, loop) : 0;
        main_.volume = base;
        main_.loop = loop;
    }
    // A Play followed by Pause in the same frame starts the voice above and pauses it here, as a
    // new voice has held false.
    syncVoice(backend, main_, base, loop, paused_ || holdAll);

    for (OneShot& s : oneShots_) {
        const float vol = std::clamp(base * s.scale, 0.0f, 1.0f);
        // Marked as sent even if the backend returns 0, so a one-shot that found no channel is not
        // tried again in later frames.
        if (!s.sent) {
            s.sent = true;
            s.voice.id = backend.play(*s.clip, vol, false);
            s.voice.volume = vol;
        }
        syncVoice(backend, s.voice, vol, false, holdAll);
    }
}

void AudioSource::leaveVoices(AudioBackend& backend, float master, bool holdAll) {
    // The source forgets its voice ids here, so nobody could resume a paused voice later; it is
    // stopped instead.
    if (paused_ || holdAll) {
        releaseVoices(backend);
        return;
    }
    stopEndedVoices(backend);
    const float base = baseVolume(master);
    if (playing_ && !loop) {
        // Play was called since the last sync, so the device still has the previous start, if any.
        // The new voice's id is dropped on purpose: it ends by itself.
        if (starts_ != startSent_) {
            if (main_.id) backend.stop(main_.id);
            if (clip) backend.play(*clip, base, false);
        } else if (main_.id && main_.loop) {
            backend.setLoop(main_.id, false);
        }
    } else if (main_.id) {
        backend.stop(main_.id);
    }
    main_ = Voice{};
    startSent_ = 0;
    for (OneShot& s : oneShots_) {
        if (!s.sent) backend.play(*s.clip, std::clamp(base * s.scale, 0.0f, 1.0f), false);
        s.voice = Voice{};
        s.sent = true;
    }
}

void AudioSource::releaseVoices(AudioBackend& backend) {
    stopEndedVoices(backend);
    if (main_.id) backend.stop(main_.id);
    main_ = Voice{};
    // A later backend starts what is still playing afresh, but not one-shots already heard.
    startSent_ = 0;
    for (OneShot& s : oneShots_) {
        if (s.voice.id) backend.stop(s.voice.id);
        s.voice = Voice{};
        s.sent = true;
    }
}
