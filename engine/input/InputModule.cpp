/*
 * Each frame moves injected events into the queue first, then forms Input from it.
 */
#include "engine/input/InputModule.h"

#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"

void InputModule::sampleInput() {
    InputInjector::collect(queue_);
    Input::BeginFrame(queue_);
}

void InputModule::reset() {
    queue_.clear();
    InputInjector::clear();
    Input::Reset();
}
