#pragma once
// Plays named clips on a model (playback state only; no pose is computed). Play starts a clip at
// full weight and stops the others of its layer (or all, with PlayMode::StopAll); a clip that is
// already playing keeps its time. CrossFade fades the clip in and the others of its layer out over
// the fade time. Time advances in Update; a clip that plays once stops at its end.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimationState.h"

enum class PlayMode { StopSameLayer = 0, StopAll = 4 };

class Animation : public Behaviour {
public:
    std::shared_ptr<AnimationClip> clip;  // the default clip
    bool playAutomatically = true;        // play the default clip when the object starts
    WrapMode wrapMode = WrapMode::Default;

    // Adds or replaces the state of that name.
    void AddClip(std::shared_ptr<AnimationClip> c, const std::string& newName);
    void AddClip(std::shared_ptr<AnimationClip> c);
    void RemoveClip(const std::string& name);
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    // The state of that clip name, or null.
    AnimationState* GetState(const std::string& name) const;
    AnimationState* operator[](const std::string& name) const { return GetState(name); }

    // False (with a log line) when there is no such clip.
    bool Play(PlayMode mode = PlayMode::StopSameLayer);
    bool Play(const std::string& name, PlayMode mode = PlayMode::StopSameLayer);
    void CrossFade(const std::string& name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    void Blend(const std::string& name, float targetWeight = 1, float fadeLength = 0.3f);
    void Stop();
    void Stop(const std::string& name);
    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const;

    void Start() override;
    void Update() override;

private:
    AnimationState* find(const std::string& name, const char* action) const;
    WrapMode wrapOf(const AnimationState& s) const;
    static void stopState(AnimationState& s);
    void fadeOutOthers(const AnimationState& keep, PlayMode mode, float fadeLength);

    std::vector<std::unique_ptr<AnimationState>> states_;
};
