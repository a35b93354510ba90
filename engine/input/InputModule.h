#pragma once
// Frame step 1: steps the input script, then forms this frame's Input from the queued events. Events
// that have to wait (a second press of the same finger within one frame, a move in the frame a finger
// went down) stay queued, in order, for the next frame.
#include <deque>

#include "engine/core/Engine.h"
#include "engine/input/InputEvent.h"

class InputModule : public EngineModule {
  public:
    void sampleInput() override;
    void reset() override;
    size_t waitingEvents() const { return queue_.size(); }

  private:
    std::deque<InputEvent> queue_;
};
