/*
 * Turns each call on the sound device into an entry of one shared list, stamped with the current
 * frame. play() hands out the voice number that later calls carry, and add() uses it to look up
 * the clip's name. The queries filter, slice or print copies of that list and leave it unchanged.
 */
#include "tests/support/RecordingAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Time.h"

RecordingAudioBackend* RecordingAudioBackend::Install() {
    auto b = std::make_unique<RecordingAudioBackend>();
    // Taken before the move, which empties b; the module owns the object from then on.
    RecordingAudioBackend* raw = b.get();
    AudioModule::Get()->setBackend(std::move(b));
    return raw;
}

void RecordingAudioBackend::Remove() {
    if (AudioModule* m = AudioModule::Get()) m->setBackend(nullptr);
}

int RecordingAudioBackend::play(const AudioClip& clip, float volume, bool loop) {
    // Slot 0 is filled from the start, so the first voice is 1.
    const int voice = static_cast<int>(clipOf_.size());
    clipOf_.push_back(clip.name);
    add(AudioCall::Play, voice, volume, loop);
    return voice;
}

void RecordingAudioBackend::add(AudioCall::Kind kind, int voice, float volume, bool loop) {
    AudioCall c;
    c.kind = kind;
    c.frame = Time::frameCount;
    c.voice = voice;
    // Voice 0 or a number never handed out is still recorded, with an empty clip name.
    c.clip = voice > 0 && voice < static_cast<int>(clipOf_.size()) ? clipOf_[voice] : "";
    c.volume = volume;
    c.loop = loop;
    record->push_back(c);
}

std::vector<AudioCall> RecordingAudioBackend::of(AudioCall::Kind kind, const std::string& clip) const {
    std::vector<AudioCall> out;
    for (const AudioCall& c : calls())
        if (c.kind == kind && (clip.empty() || c.clip == clip)) out.push_back(c);
    return out;
}

std::vector<AudioCall> RecordingAudioBackend::since(size_t from) const {
    const auto& all = calls();
    return from < all.size() ? std::vector<AudioCall>(all.begin() + from, all.end())
                             : std::vector<AudioCall>{};
}

std::string RecordingAudioBackend::describe() const {
    // Indexed by AudioCall::Kind, so the order must match the enum.
    static const char* const names[] = {"play", "stop", "pause", "resume", "volume", "loop"};
    std::string out;
    for (const AudioCall& c : calls())
        out += "frame " + std::to_string(c.frame) + " " + names[c.kind] + " #" + std::to_string(c.voice) +
               " " + c.clip + " volume " + std::to_string(c.volume) + (c.loop ? " loop" : "") + "\n";
    return out;
}
