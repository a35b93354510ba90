#pragma once
// The playback of one clip inside an Animation: time, speed, blend weight and layer.
#include <memory>
#include <string>

#include "engine/render/AnimationClip.h"

class AnimationState {
public:
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    bool enabled = false;  // playing
    float time = 0;        // seconds into the clip
    float speed = 1;
    float weight = 0;
    int layer = 0;
    WrapMode wrapMode = WrapMode::Default;  // Default: the Animation's wrap mode

    float length() const { return clip ? clip->length : 0; }
    float normalizedTime() const { return length() > 0 ? time / length() : 0; }
    void setNormalizedTime(float t) { time = t * length(); }

private:
    friend class Animation;
    float fadeTarget_ = 1;
    float fadeRate_ = 0;  // weight per second toward fadeTarget_; 0: no fade running
    bool stopWhenFaded_ = false;
};
