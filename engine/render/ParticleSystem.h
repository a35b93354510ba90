#pragma once
// A particle effect's playback state and settings (no particles are simulated). A playing system's
// time runs on the game clock; a system that does not loop stops emitting after `duration` and stops
// playing once its last particles would have died (duration + startLifetime). With playOnAwake it
// starts when its object becomes active; deactivating the object stops and clears it.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

class ParticleSystem : public Behaviour {
public:
    struct MainModule {
        float duration = 5;
        bool loop = true;
        float startDelay = 0;
        float startLifetime = 5;
        float startSpeed = 5;
        float startSize = 1;
        Color startColor = Color::white();
        float simulationSpeed = 1;
        bool playOnAwake = true;
        int maxParticles = 1000;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10;  // particles per second
    };

    MainModule main;
    EmissionModule emission;

    // Each acts on this system and, withChildren, on the systems of its child objects too.
    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior how = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const;
    float time() const { return time_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class State { Stopped, Playing, Paused };
    template <class F>
    void each(bool withChildren, F f);

    State state_ = State::Stopped;
    float time_ = 0;
};
