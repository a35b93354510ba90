#pragma once
// Plays an InputScript on the game clock: each frame's input step injects the events whose time has
// come and moves the drags and pinches under way. See InputScript.h for the timing of each command.
#include <vector>

#include "engine/input/InputScript.h"

class InputScriptPlayer {
  public:
    explicit InputScriptPlayer(InputScript script) : script_(std::move(script)) {}
    // Injects (through InputInjector) what is due at game time `now`.
    void step(double now);
    bool finished() const { return next_ >= script_.events().size() && gestures_.empty() && keysUp_.empty(); }

  private:
    struct Gesture {
        InputScriptEvent ev;
        bool reachedEnd = false;  // the last move was sent: release in the next step
        bool done = false;
    };
    void start(const InputScriptEvent& ev);
    void advance(Gesture& g, double now);
    InputScript script_;
    size_t next_ = 0;
    std::vector<Gesture> gestures_;
    std::vector<KeyCode> keysUp_;  // keys pressed by "key" in the last step
};
