/*
 * Keeps the list of live audio sources and passes the device to each of them once per frame.
 * Sources enter and leave the list through static calls that do nothing while no module is
 * installed, so a source may outlive the module.
 */
#include "engine/audio/AudioModule.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

AudioModule::AudioModule() {
    installed_ = this;
}

AudioModule::~AudioModule() {
    setBackend(nullptr);
    // A module created later has taken the slot over and must keep it.
    if (installed_ == this) installed_ = nullptr;
}

AudioModule* AudioModule::Get() {
    return installed_;
}

void AudioModule::Register(AudioSource* s) {
    if (installed_) installed_->sources_.push_back(s);
}

void AudioModule::Leave(AudioSource* s) {
    AudioModule* m = installed_;
    if (m && m->backend_)
        s->leaveVoices(*m->backend_, std::clamp(AudioListener::volume, 0.0f, 1.0f), AudioListener::pause);
}

void AudioModule::Unregister(AudioSource* s) {
    AudioModule* m = installed_;
    if (!m) return;
    auto it = std::find(m->sources_.begin(), m->sources_.end(), s);
    if (it == m->sources_.end()) return;
    // Leave comes before the erase and may be the second one for this source; after OnDisable has
    // stopped it, nothing is left to hand over.
    Leave(s);
    m->sources_.erase(it);
}

void AudioModule::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (backend_)
        for (AudioSource* s : sources_) s->releaseVoices(*backend_);
    backend_ = std::move(backend);
}

void AudioModule::endFrame() {
    if (!backend_) return;
    const float master = std::clamp(AudioListener::volume, 0.0f, 1.0f);
    for (AudioSource* s : sources_) s->syncVoices(*backend_, master, AudioListener::pause);
    backend_->endFrame();
}

void AudioModule::reset() {
    AudioListener::Reset();
}
