/*
 * Holds coming input as a deque of frame batches, the front one being the next to leave. The
 * helpers build events and push them a chosen number of frames ahead, and collect hands over one
 * batch per call, so it has to run once a frame for gestures to keep their pace. A playing script
 * is stepped before the batch is taken, so anything pushed with framesAhead 0 during that step
 * leaves in the same frame.
 */
#include "engine/input/InputInjector.h"

#include <memory>

#include "engine/core/Time.h"
#include "engine/gui/Screen.h"
#include "engine/input/InputScriptPlayer.h"

namespace {
std::deque<std::vector<InputEvent>>& batches() {
    static std::deque<std::vector<InputEvent>> b;
    return b;
}
std::unique_ptr<InputScriptPlayer>& player() {
    static std::unique_ptr<InputScriptPlayer> p;
    return p;
}

InputEvent pointerEvent(InputEvent::Type type, int id, Vector2 pos) {
    InputEvent e;
    e.type = type;
    e.id = id;
    e.position = pos;
    return e;
}
InputEvent keyEvent(InputEvent::Type type, KeyCode k) {
    InputEvent e;
    e.type = type;
    e.key = k;
    return e;
}
}  // namespace

// Adds empty batches until the wanted one exists: with one batch queued and framesAhead 3, three
// are added and the event goes in at index 3. A negative count means the next frame.
void InputInjector::push(InputEvent e, int framesAhead) {
    if (framesAhead < 0) framesAhead = 0;
    auto& b = batches();
    while (static_cast<int>(b.size()) <= framesAhead) b.emplace_back();
    b[framesAhead].push_back(std::move(e));
}

void InputInjector::tap(Vector2 pos, int finger) {
    push(pointerEvent(InputEvent::Type::TouchDown, finger, pos));
    push(pointerEvent(InputEvent::Type::TouchUp, finger, pos));
}
void InputInjector::press(Vector2 pos, int finger) {
    push(pointerEvent(InputEvent::Type::TouchDown, finger, pos));
}
void InputInjector::move(Vector2 pos, int finger) {
    push(pointerEvent(InputEvent::Type::TouchMove, finger, pos));
}
void InputInjector::release(Vector2 pos, int finger) {
    push(pointerEvent(InputEvent::Type::TouchUp, finger, pos));
}
void InputInjector::cancel(Vector2 pos, int finger) {
    push(pointerEvent(InputEvent::Type::TouchCancel, finger, pos));
}

void InputInjector::drag(Vector2 from, Vector2 to, int frames, int finger) {
    // At least one move, which also keeps the division below from being by zero.
    if (frames < 1) frames = 1;
    push(pointerEvent(InputEvent::Type::TouchDown, finger, from));
    // Moves start one batch after the press, because Input makes a move wait in the frame of the
    // press. From x 0 to 100 in 4 frames gives 25, 50, 75 and 100 in batches 1 to 4, with the lift
    // in batch 5.
    for (int i = 1; i <= frames; ++i)
        push(pointerEvent(InputEvent::Type::TouchMove, finger,
                          Vector2::Lerp(from, to, static_cast<float>(i) / frames)),
             i);
    push(pointerEvent(InputEvent::Type::TouchUp, finger, to), frames + 1);
}

void InputInjector::pinch(Vector2 center, float fromDistance, float toDistance, int frames) {
    if (frames < 1) frames = 1;
    // Each finger is half the distance from the centre, finger 0 on the left: centre x 200 and
    // distance 100 give 150 and 250.
    auto at = [&](float d, int finger) { return center + Vector2(finger == 0 ? -d / 2 : d / 2, 0); };
    for (int f = 0; f < 2; ++f) push(pointerEvent(InputEvent::Type::TouchDown, f, at(fromDistance, f)));
    for (int i = 1; i <= frames; ++i) {
        float d = fromDistance + (toDistance - fromDistance) * static_cast<float>(i) / frames;
        for (int f = 0; f < 2; ++f) push(pointerEvent(InputEvent::Type::TouchMove, f, at(d, f)), i);
    }
    for (int f = 0; f < 2; ++f)
        push(pointerEvent(InputEvent::Type::TouchUp, f, at(toDistance, f)), frames + 1);
}

// Flips y: on a screen 600 high, GUI y 100 becomes 500.
Vector2 InputInjector::fromGui(Vector2 guiPoint) {
    return {guiPoint.x, static_cast<float>(Screen::height) - guiPoint.y};
}

void InputInjector::mouseDown(int button, Vector2 pos) {
    push(pointerEvent(InputEvent::Type::MouseDown, button, pos));
}
void InputInjector::mouseUp(int button, Vector2 pos) {
    push(pointerEvent(InputEvent::Type::MouseUp, button, pos));
}
void InputInjector::mouseMove(Vector2 pos) {
    push(pointerEvent(InputEvent::Type::MouseMove, 0, pos));
}
void InputInjector::click(int button, Vector2 pos) {
    mouseDown(button, pos);
    mouseUp(button, pos);
}
void InputInjector::scroll(Vector2 delta) {
    InputEvent e;
    e.type = InputEvent::Type::Scroll;
    e.scroll = delta;
    push(e);
}

void InputInjector::keyDown(KeyCode k) {
    push(keyEvent(InputEvent::Type::KeyDown, k));
}
void InputInjector::keyUp(KeyCode k) {
    push(keyEvent(InputEvent::Type::KeyUp, k));
}
void InputInjector::key(KeyCode k) {
    push(keyEvent(InputEvent::Type::KeyDown, k));
    // One batch later, since with both in one frame GetKey would not see the key held.
    push(keyEvent(InputEvent::Type::KeyUp, k), 1);
}
void InputInjector::typeText(const std::string& text) {
    InputEvent e;
    e.type = InputEvent::Type::Text;
    e.text = text;
    push(e);
}

void InputInjector::setGyroAttitude(Quaternion q) {
    InputEvent e;
    e.type = InputEvent::Type::Gyro;
    e.attitude = q;
    push(e);
}
void InputInjector::setAcceleration(Vector3 a) {
    InputEvent e;
    e.type = InputEvent::Type::Acceleration;
    e.acceleration = a;
    push(e);
}

void InputInjector::play(InputScript script) {
    player() = std::make_unique<InputScriptPlayer>(std::move(script));
}
// A finished script stays stored but reads as not playing.
bool InputInjector::playing() {
    return player() && !player()->finished();
}
// Events already queued still play; clear drops those as well.
void InputInjector::stopScript() {
    player().reset();
}

void InputInjector::collect(std::deque<InputEvent>& queue) {
    if (player()) player()->step(Time::timeAsDouble);
    auto& b = batches();
    if (b.empty()) return;
    for (auto& e : b.front()) queue.push_back(std::move(e));
    // Empty batches take a frame too, which keeps the gaps between later events.
    b.pop_front();
}

void InputInjector::clear() {
    batches().clear();
    player().reset();
}

// Counts empty gap batches: a single event pushed 3 frames ahead gives 4.
int InputInjector::pendingFrames() {
    return static_cast<int>(batches().size());
}
