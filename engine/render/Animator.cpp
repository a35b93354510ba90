/*
 * Records which state each layer was last told to enter and answers queries about layers and
 * parameters. Writing to a layer creates its entry, while the getters use find, so asking about an
 * unknown name or layer returns a default and adds nothing to the maps.
 */
#include "engine/render/Animator.h"

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    Layer& l = layers_[layer < 0 ? 0 : layer];
    l.state = stateName;
    l.normalizedTime = normalizedTime;
    // Clears the duration left by an earlier CrossFade, so transitionDuration reports 0 for a
    // direct switch.
    l.transition = 0;
}

void Animator::CrossFade(const std::string& stateName, float duration, int layer) {
    Layer& l = layers_[layer < 0 ? 0 : layer];
    l.state = stateName;
    l.normalizedTime = 0;
    l.transition = duration;
}

std::string Animator::currentState(int layer) const {
    auto it = layers_.find(layer);
    return it == layers_.end() ? std::string() : it->second.state;
}

float Animator::transitionDuration(int layer) const {
    auto it = layers_.find(layer);
    return it == layers_.end() ? 0.0f : it->second.transition;
}

float Animator::GetFloat(const std::string& param) const {
    auto it = floats_.find(param);
    return it == floats_.end() ? 0.0f : it->second;
}

int Animator::GetInteger(const std::string& param) const {
    auto it = ints_.find(param);
    return it == ints_.end() ? 0 : it->second;
}

bool Animator::GetBool(const std::string& param) const {
    auto it = bools_.find(param);
    return it != bools_.end() && it->second;
}
