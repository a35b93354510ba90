/*
 * Keeps a list of named playback states and moves their time and blend weight forward each Update.
 * Play, CrossFade and Blend only set a state's weight, fade target and fade rate; Update then
 * carries the fade out and stops states that have faded away or run past their end. A state takes
 * part while its enabled flag is set, and stopping it rewinds it to time 0 and weight 0.
 */
#include "engine/render/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void Animation::AddClip(std::shared_ptr<AnimationClip> c, const std::string& newName) {
    if (!c) return;
    auto s = std::make_unique<AnimationState>();
    s->name = newName;
    // Read before the clip pointer is moved into the state, after which c is null.
    s->wrapMode = c->wrapMode;
    s->clip = std::move(c);
    for (auto& old : states_)
        if (old->name == newName) {
            // The old state object is destroyed, so its playback is lost and pointers obtained
            // from GetState for this name dangle.
            old = std::move(s);
            return;
        }
    states_.push_back(std::move(s));
}

void Animation::AddClip(std::shared_ptr<AnimationClip> c) {
    if (!c) return;
    // Copied first: the move in the call below may empty c before c->name would be read.
    std::string n = c->name;
    AddClip(std::move(c), n);
}

void Animation::RemoveClip(const std::string& name) {
    states_.erase(std::remove_if(states_.begin(), states_.end(), [&](auto& s) { return s->name == name; }),
                  states_.end());
}

AnimationState* Animation::GetState(const std::string& name) const {
    for (auto& s : states_)
        if (s->name == name) return s.get();
    return nullptr;
}

AnimationState* Animation::find(const std::string& name, const char* action) const {
    AnimationState* s = GetState(name);
    if (!s) {
        std::string owner = gameObject() ? gameObject()->name : std::string("?");
        Debug::LogWarning("The animation state " + name + " could not be " + action + " on '" + owner +
                          "' because it could not be found");
    }
    return s;
}

// The state's own mode wins, then the component's, then Once. A state on Default in a component
// set to Loop therefore loops.
WrapMode Animation::wrapOf(const AnimationState& s) const {
    if (s.wrapMode != WrapMode::Default) return s.wrapMode;
    if (wrapMode != WrapMode::Default) return wrapMode;
    return WrapMode::Once;
}

void Animation::stopState(AnimationState& s) {
    s.enabled = false;
    s.time = 0;
    s.weight = 0;
    s.fadeRate_ = 0;
    s.stopWhenFaded_ = false;
}

// A length of 0 or less stops the others at once. Otherwise the rate is that of a full fade from 1
// to 0, so a state at weight 0.5 with a fade of 0.4 s is gone after 0.2 s.
void Animation::fadeOutOthers(const AnimationState& keep, PlayMode mode, float fadeLength) {
    for (auto& s : states_) {
        if (s.get() == &keep || !s->enabled) continue;
        if (mode == PlayMode::StopSameLayer && s->layer != keep.layer) continue;
        if (fadeLength <= 0) {
            stopState(*s);
        } else {
            s->fadeTarget_ = 0;
            s->fadeRate_ = 1.0f / fadeLength;
            s->stopWhenFaded_ = true;
        }
    }
}

bool Animation::Play(PlayMode mode) {
    if (!clip) return false;
    // The lookup is by name, so a default clip that was added only under another name gets a
    // second state here.
    if (!GetState(clip->name)) AddClip(clip);
    return Play(clip->name, mode);
}

bool Animation::Play(const std::string& name, PlayMode mode) {
    AnimationState* s = find(name, "played");
    if (!s) return false;
    fadeOutOthers(*s, mode, 0);
    s->enabled = true;
    s->weight = 1;
    // Cancels a running fade, which would otherwise pull the weight away from 1 in the next
    // Update.
    s->fadeRate_ = 0;
    s->stopWhenFaded_ = false;
    return true;
}

void Animation::CrossFade(const std::string& name, float fadeLength, PlayMode mode) {
    AnimationState* s = find(name, "cross-faded");
    if (!s) return;
    fadeOutOthers(*s, mode, fadeLength);
    // Only a stopped state starts over from zero. One still playing keeps its time and weight, so
    // a clip that was fading out turns round without a jump.
    if (!s->enabled) {
        s->enabled = true;
        s->time = 0;
        s->weight = 0;
    }
    s->stopWhenFaded_ = false;
    s->fadeTarget_ = 1;
    if (fadeLength <= 0) {
        s->weight = 1;
        s->fadeRate_ = 0;
    } else {
        s->fadeRate_ = 1.0f / fadeLength;
    }
}

// Leaves the other states alone. The rate is scaled to the distance, so the fade takes the whole
// fadeLength: from 0.2 to 0.8 in 0.3 s is 2 per second. A state blended to 0 stays enabled and its
// time runs on.
void Animation::Blend(const std::string& name, float targetWeight, float fadeLength) {
    AnimationState* s = find(name, "blended");
    if (!s) return;
    if (!s->enabled) {
        s->enabled = true;
        s->time = 0;
        s->weight = 0;
    }
    s->stopWhenFaded_ = false;
    s->fadeTarget_ = targetWeight;
    if (fadeLength <= 0) {
        s->weight = targetWeight;
        s->fadeRate_ = 0;
    } else {
        s->fadeRate_ = std::fabs(targetWeight - s->weight) / fadeLength;
    }
}

void Animation::Stop() {
    for (auto& s : states_) stopState(*s);
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = GetState(name)) stopState(*s);
}

bool Animation::IsPlaying(const std::string& name) const {
    AnimationState* s = GetState(name);
    return s && s->enabled;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](auto& s) { return s->enabled; });
}

void Animation::Start() {
    if (playAutomatically && clip) Play();
}

void Animation::Update() {
    float dt = Time::deltaTime;
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled) continue;
        if (s.fadeRate_ > 0) {
            float step = s.fadeRate_ * dt;
            // Snaps to the target when the step would reach or pass it: at weight 0.9, target 1
            // and step 0.2 the weight becomes 1, not 1.1.
            if (std::fabs(s.fadeTarget_ - s.weight) <= step) {
                s.weight = s.fadeTarget_;
                s.fadeRate_ = 0;
            } else {
                s.weight += s.weight < s.fadeTarget_ ? step : -step;
            }
            if (s.stopWhenFaded_ && s.weight <= 0) {
                stopState(s);
                // Skips the time advance, which would move the state just rewound off 0.
                continue;
            }
        }
        s.time += dt * s.speed;
        float len = s.length();
        // A negative speed ends the clip below 0, and a clip without length stops on its first
        // Update. In the other wrap modes time is not folded back and keeps growing past the
        // length.
        if (wrapOf(s) == WrapMode::Once && (len <= 0 || s.time >= len || s.time < 0)) stopState(s);
    }
}
