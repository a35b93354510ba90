/*
 * Moves playback between stopped, playing and paused. Update adds time only while playing, so a
 * paused system keeps its time and Play resumes from it, while stopping puts the time back to
 * zero.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

template <class F>
void ParticleSystem::each(bool withChildren, F f) {
    if (!withChildren || !gameObject()) {
        f(*this);
        return;
    }
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::Play(bool withChildren) {
    each(withChildren, [](ParticleSystem& p) {
        if (p.state_ == State::Stopped) p.time_ = 0;
        p.state_ = State::Playing;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    each(withChildren, [](ParticleSystem& p) {
        if (p.state_ == State::Playing) p.state_ = State::Paused;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior) {
    each(withChildren, [](ParticleSystem& p) {
        p.state_ = State::Stopped;
        p.time_ = 0;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    // No particles are kept, so clearing changes no state.
    (void)withChildren;
}

bool ParticleSystem::isEmitting() const {
    return state_ == State::Playing && emission.enabled && (main.loop || time_ < main.duration);
}

void ParticleSystem::OnEnable() {
    // Children are left out, so this system's playOnAwake never starts them.
    if (main.playOnAwake && state_ == State::Stopped) Play(false);
}

void ParticleSystem::OnDisable() {
    Stop(false);
}

void ParticleSystem::Update() {
    if (state_ != State::Playing) return;
    time_ += Time::deltaTime * main.simulationSpeed;
    // Emission ends before playback: with loop off and the default 5 second duration and lifetime,
    // isEmitting() turns false at time 5 and the system stops at time 10.
    if (!main.loop && time_ >= main.duration + main.startLifetime) {
        state_ = State::Stopped;
        time_ = 0;
    }
}
