#pragma once
// A state-machine animator's playback state: the current state per layer and the parameters that
// drive it (no controller graph is evaluated). A trigger stays set until ResetTrigger; triggers and
// bools share one table, as the engine's GetBool reads a trigger.
#include <map>
#include <string>

#include "engine/core/Component.h"

class Animator : public Behaviour {
public:
    float speed = 1;
    bool applyRootMotion = false;

    // layer < 0 means layer 0.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0);
    void CrossFade(const std::string& stateName, float transitionDuration, int layer = -1);
    // The state last played or cross-faded to on the layer ("" before any).
    std::string currentState(int layer = 0) const;
    float transitionDuration(int layer = 0) const;

    void SetFloat(const std::string& param, float v) { floats_[param] = v; }
    float GetFloat(const std::string& param) const;
    void SetInteger(const std::string& param, int v) { ints_[param] = v; }
    int GetInteger(const std::string& param) const;
    void SetBool(const std::string& param, bool v) { bools_[param] = v; }
    bool GetBool(const std::string& param) const;
    void SetTrigger(const std::string& param) { bools_[param] = true; }
    void ResetTrigger(const std::string& param) { bools_[param] = false; }

private:
    struct Layer {
        std::string state;
        float normalizedTime = 0;
        float transition = 0;
    };
    std::map<int, Layer> layers_;
    std::map<std::string, float> floats_;
    std::map<std::string, int> ints_;
    std::map<std::string, bool> bools_;
};
