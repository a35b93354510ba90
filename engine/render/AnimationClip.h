#pragma once
// A named animation of a model (its keys are not kept: only what playback needs).
#include <string>

enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

class AnimationClip {
public:
    std::string name;
    float length = 1;  // seconds
    float frameRate = 30;
    WrapMode wrapMode = WrapMode::Default;

    AnimationClip() = default;
    AnimationClip(std::string clipName, float seconds, WrapMode wrap = WrapMode::Default)
        : name(std::move(clipName)), length(seconds), wrapMode(wrap) {}
};
