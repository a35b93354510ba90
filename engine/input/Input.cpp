/*
 * Turns queued touch, mouse, key and sensor events into the per-frame state that the polling calls
 * read. BeginFrame must run before the frame's polling: it clears the one-frame flags, then
 * applies events in order until one returns false, leaving that event and those behind it for the
 * next frame. A quick press thus stays visible for a frame instead of being overwritten. Fingers
 * and mouse share one pointer, whose events feed the GUI pass, and each can also be mirrored as
 * the other. The state is kept in S() and in Input's static members.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <set>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace {

constexpr int kMouseButtons = 7;
constexpr int kKeys = static_cast<int>(KeyCode::Count);
constexpr double kTapInterval = 0.5;  // seconds between taps that count up tapCount
constexpr float kTapDistance = 40;    // pixels

struct TouchRecord {
    Touch touch;
    bool synthetic = false;  // made from the mouse
    // While this is set, the touch keeps phase Began and its first position; moves to another
    // place wait and a lift is parked in endPending.
    bool beganThisFrame = false;
    bool endPending = false;  // lifted in the frame it went down: ends next frame
    bool cancelPending = false;
    Vector2 endPosition;
    // Time of the last down, move or lift, from which BeginFrame derives deltaTime.
    double lastChange = 0;
    bool changed = false;
};

struct State {
    std::vector<TouchRecord> touches;
    // -1 when no finger drives it. Only touchDown assigns a finger, so when this one lifts,
    // another finger already on the screen does not take over.
    int primaryFinger = -1;  // the real finger that drives the pointer
    std::array<bool, kMouseButtons> mouseHeld{}, mouseDown{}, mouseUp{};
    std::array<bool, kKeys> keyHeld{}, keyDown{}, keyUp{};
    // Kept apart from mouseHeld[0], which a finger can also set through simulateMouseWithTouches.
    bool pointerHeldByMouse = false;
    // Stays set after the release, which limits the pointer list to one Down per frame.
    bool pointerDownThisFrame = false;
    std::vector<PointerEvent> pointer;
    Vector3 previousMouse;
    // Far in the past, so the first touch after a reset starts at tap count 1.
    double lastTapTime = -1e9;
    Vector2 lastTapPosition;
    int lastTapCount = 0;
    bool warnedTouchIndex = false;
    std::set<std::string> warnedAxes;
};

State& S() {
    static State s;
    return s;
}

// A parked lift counts as ended too, so the finger cannot be moved or lifted a second time before
// the next frame shows the end.
bool ended(const TouchRecord& r) {
    return r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled || r.endPending;
}

TouchRecord* findTouch(int id) {
    for (auto& r : S().touches)
        if (r.touch.fingerId == id) return &r;
    return nullptr;
}

// The position is stored even for a button outside the range. A release counts only if the button
// was held, and a press and release in one frame leave both mouseDown and mouseUp set with
// mouseHeld false.
void mouseButton(int b, bool down, Vector2 pos) {
    State& s = S();
    Input::mousePosition = Vector3(pos.x, pos.y, 0);
    if (b < 0 || b >= kMouseButtons) return;
    if (down) {
        s.mouseHeld[b] = true;
        s.mouseDown[b] = true;
    } else if (s.mouseHeld[b]) {
        s.mouseHeld[b] = false;
        s.mouseUp[b] = true;
    }
}

// Returns false when the event has to wait for the next frame.
bool touchDown(int id, Vector2 pos, bool synthetic) {
    State& s = S();
    double now = Time::timeAsDouble;
    if (TouchRecord* r = findTouch(id)) {
        // The old record must leave the list before its id is used again. With down, up, down
        // queued for finger 0, frame 1 takes the first two, frame 2 reports Ended while the second
        // down waits, and frame 3 drops the record and begins the new touch.
        if (ended(*r) || r->beganThisFrame) return false;
        Debug::LogWarning("input: finger " + std::to_string(id) + " went down twice; taken as a move");
        if (pos != r->touch.position) {
            r->touch.deltaPosition += pos - r->touch.position;
            r->touch.position = pos;
            r->touch.phase = TouchPhase::Moved;
            r->changed = true;
        }
        return true;
    }
    // A touch made from the mouse never becomes primary, because the MouseDown case sends the
    // pointer's Down itself. A finger that lands while the mouse or another finger holds the
    // pointer is recorded as a touch only.
    bool primary = !synthetic && s.primaryFinger < 0 && !s.pointerHeldByMouse;
    if (primary && s.pointerDownThisFrame) return false;
    // The mirrored press would merge with a left-button press already reported in this frame, so
    // it waits.
    if (primary && Input::simulateMouseWithTouches && s.mouseDown[0]) return false;
    TouchRecord r;
    r.touch.fingerId = id;
    r.touch.position = pos;
    r.touch.phase = TouchPhase::Began;
    // The interval runs from the last lift to this down, and the small tolerance lets a gap of
    // exactly 0.5 s pass despite rounding. After a first tap lifted at 2.0 s, a down at 2.4 s
    // within 40 pixels gets tapCount 2; one at 2.6 s gets 1.
    bool again = now - s.lastTapTime <= kTapInterval + 1e-6 &&
                 Vector2::Distance(pos, s.lastTapPosition) <= kTapDistance;
    r.touch.tapCount = again ? s.lastTapCount + 1 : 1;
    r.synthetic = synthetic;
    r.beganThisFrame = true;
    r.lastChange = now;
    s.touches.push_back(r);
    if (primary) {
        s.primaryFinger = id;
        s.pointerDownThisFrame = true;
        s.pointer.push_back({PointerEvent::Type::Down, pos});
        if (Input::simulateMouseWithTouches) mouseButton(0, true, pos);
    }
    return true;
}

bool touchMove(int id, Vector2 pos) {
    State& s = S();
    TouchRecord* r = findTouch(id);
    if (!r || ended(*r)) return true;
    // Returning false here also holds back the events behind the move, so their order is kept.
    if (r->beganThisFrame) return pos == r->touch.position;  // a real move waits for the next frame
    if (pos != r->touch.position) {
        // Adds up over the moves of one frame, and must be computed before position is
        // overwritten.
        r->touch.deltaPosition += pos - r->touch.position;
        r->touch.position = pos;
        r->touch.phase = TouchPhase::Moved;
        r->changed = true;
    }
    if (id == s.primaryFinger && Input::simulateMouseWithTouches)
        Input::mousePosition = Vector3(pos.x, pos.y, 0);
    return true;
}

// Never makes the queue wait. The pointer's Up is sent at once even when the touch itself shows
// Ended only in the next frame, so one frame's pointer list can hold both Down and Up.
bool touchUp(int id, Vector2 pos, bool cancel) {
    State& s = S();
    TouchRecord* r = findTouch(id);
    if (!r || ended(*r)) return true;
    if (r->beganThisFrame) {
        r->endPending = true;
        r->cancelPending = cancel;
        r->endPosition = pos;
    } else {
        r->touch.deltaPosition += pos - r->touch.position;
        r->touch.position = pos;
        r->touch.phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
        r->changed = true;
    }
    // A cancelled touch is no tap and leaves the earlier tap's time, place and count as they were.
    if (!cancel) {
        s.lastTapTime = Time::timeAsDouble;
        s.lastTapPosition = pos;
        s.lastTapCount = r->touch.tapCount;
    }
    if (id == s.primaryFinger) {
        // Cleared at once, but a new finger's press still waits if this frame already had a Down.
        s.primaryFinger = -1;
        s.pointer.push_back({cancel ? PointerEvent::Type::Cancel : PointerEvent::Type::Up, pos});
        if (Input::simulateMouseWithTouches) mouseButton(0, false, pos);
    }
    return true;
}

bool apply(const InputEvent& e) {
    State& s = S();
    switch (e.type) {
        case InputEvent::Type::TouchDown:
            return touchDown(e.id, e.position, false);
        case InputEvent::Type::TouchMove:
            return touchMove(e.id, e.position);
        case InputEvent::Type::TouchUp:
            return touchUp(e.id, e.position, false);
        case InputEvent::Type::TouchCancel:
            return touchUp(e.id, e.position, true);
        case InputEvent::Type::MouseDown: {
            int b = e.id;
            if (b < 0 || b >= kMouseButtons) return true;
            // This test comes before the held test: after press, release, press in one frame, the
            // second press must wait, or its mouseDown would be lost in the first one's.
            if (s.mouseDown[b]) return false;
            if (s.mouseHeld[b]) return true;
            if (b == 0) {
                if (s.pointerDownThisFrame) return false;
                if (Input::simulateTouchWithMouse) {
                    TouchRecord* r = findTouch(0);
                    // Finger id 0 is shared with real touches, so a record that is ending or has
                    // just begun must move on first. These checks come before any state changes,
                    // since a refused event is applied again from the start next frame.
                    if (r && (ended(*r) || r->beganThisFrame)) return false;
                    if (!r && !touchDown(0, e.position, true)) return false;
                }
                if (s.primaryFinger < 0) {  // else a finger already drives the pointer
                    s.pointerHeldByMouse = true;
                    s.pointerDownThisFrame = true;
                    s.pointer.push_back({PointerEvent::Type::Down, e.position});
                }
            }
            mouseButton(b, true, e.position);
            return true;
        }
        case InputEvent::Type::MouseMove: {
            if (Input::simulateTouchWithMouse && s.mouseHeld[0]) {
                TouchRecord* r = findTouch(0);
                if (r && r->synthetic) {
                    // Checked here because touchMove's result is ignored below; after this test it
                    // cannot ask to wait. Waiting also keeps mousePosition in step with the touch.
                    if (!ended(*r) && r->beganThisFrame && e.position != r->touch.position) return false;
                    touchMove(0, e.position);
                }
            }
            Input::mousePosition = Vector3(e.position.x, e.position.y, 0);
            return true;
        }
        case InputEvent::Type::MouseUp: {
            int b = e.id;
            if (b < 0 || b >= kMouseButtons || !s.mouseHeld[b]) return true;
            if (b == 0) {
                TouchRecord* r = findTouch(0);
                // This ends the touch only. As it is not the primary finger, touchUp sends no
                // pointer event, and the block below sends the single Up.
                if (r && r->synthetic) touchUp(0, e.position, false);
                if (s.pointerHeldByMouse) {
                    s.pointerHeldByMouse = false;
                    s.pointer.push_back({PointerEvent::Type::Up, e.position});
                }
            }
            mouseButton(b, false, e.position);
            return true;
        }
        case InputEvent::Type::Scroll:
            // Several scroll events in one frame add up.
            Input::mouseScrollDelta += e.scroll;
            return true;
        case InputEvent::Type::KeyDown: {
            int k = static_cast<int>(e.key);
            if (k <= 0 || k >= kKeys) return true;
            // A key pressed again in the frame of its first press waits, so a press, release,
            // press gives two keyDown frames. A repeat arriving that early also waits, and is then
            // dropped by the held test.
            if (s.keyDown[k]) return false;
            if (s.keyHeld[k]) return true;  // key repeat
            s.keyHeld[k] = true;
            s.keyDown[k] = true;
            // Control keys are put into the text stream in event order, so a text field sees them
            // in the right place among the typed characters. A key repeat returns before this and
            // adds nothing.
            if (e.key == KeyCode::Backspace) Input::inputString += '\b';
            if (e.key == KeyCode::Return || e.key == KeyCode::KeypadEnter) Input::inputString += '\n';
            return true;
        }
        case InputEvent::Type::KeyUp: {
            int k = static_cast<int>(e.key);
            if (k <= 0 || k >= kKeys || !s.keyHeld[k]) return true;
            s.keyHeld[k] = false;
            s.keyUp[k] = true;
            return true;
        }
        case InputEvent::Type::Text:
            Input::inputString += e.text;
            return true;
        case InputEvent::Type::Gyro:
            // Without a gyroscope the event is still consumed, so it does not block the queue.
            if (Gyroscope::Supported()) Input::gyro.attitude = e.attitude;
            return true;
        case InputEvent::Type::Acceleration:
            Input::acceleration = e.acceleration;
            return true;
    }
    return true;
}

bool validKey(KeyCode k) {
    return static_cast<int>(k) > 0 && static_cast<int>(k) < kKeys;
}

}  // namespace

// The order matters: ended touches are removed, one-frame state is cleared, events are applied,
// and only then is the public touch list built. The queue belongs to the caller; only the applied
// events are taken from it.
void Input::BeginFrame(std::deque<InputEvent>& queue) {
    State& s = S();
    const double now = Time::timeAsDouble;
    // Touches that ended last frame are gone; the rest start the frame still.
    s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                   [](const TouchRecord& r) {
                                       // Tests the phase and not ended(): a touch with a parked
                                       // lift still has phase Began and must live one more frame
                                       // to report its end.
                                       return r.touch.phase == TouchPhase::Ended ||
                                              r.touch.phase == TouchPhase::Canceled;
                                   }),
                    s.touches.end());
    for (auto& r : s.touches) {
        r.beganThisFrame = false;
        r.changed = false;
        r.touch.deltaPosition = Vector2::zero();
        r.touch.phase = TouchPhase::Stationary;
        // Completes a lift parked by touchUp. The delta is taken first, while position still holds
        // the place where the touch began.
        if (r.endPending) {
            r.endPending = false;
            r.touch.deltaPosition = r.endPosition - r.touch.position;
            r.touch.position = r.endPosition;
            r.touch.phase = r.cancelPending ? TouchPhase::Canceled : TouchPhase::Ended;
            r.changed = true;
        }
    }
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.pointer.clear();
    s.pointerDownThisFrame = false;
    // Taken before the events are applied, so the mouse axes measure this frame's movement.
    s.previousMouse = mousePosition;
    mouseScrollDelta = Vector2::zero();
    inputString.clear();

    // Counts the events applied; the first one refused stops the loop and becomes the front of the
    // queue for the next frame.
    size_t used = 0;
    while (used < queue.size() && apply(queue[used])) ++used;
    queue.erase(queue.begin(), queue.begin() + static_cast<long>(used));

    touches.clear();
    for (auto& r : s.touches) {
        if (r.beganThisFrame) {
            r.touch.deltaTime = 0;
        } else if (r.changed) {
            // Time since the previous change; an unchanged touch reports the same span but leaves
            // lastChange alone, so its value grows. A touch that begins at 1.0 s and moves at 1.1
            // s gives 0.1, then resting gives 0.1 at 1.2 s and 0.2 at 1.3 s.
            r.touch.deltaTime = static_cast<float>(now - r.lastChange);
            r.lastChange = now;
        } else {
            r.touch.deltaTime = static_cast<float>(now - r.lastChange);
        }
        touches.push_back(r.touch);
    }
    // GetTouch checks its index against this count, so it has to match the list.
    touchCount = static_cast<int>(touches.size());
}

// Replacing the state also drops held buttons and keys without reporting a release, and lets the
// one-time warnings appear again. Events still in the caller's queue are not touched.
void Input::Reset() {
    S() = State();
    touchCount = 0;
    touches.clear();
    mousePosition = Vector3::zero();
    mouseScrollDelta = Vector2::zero();
    inputString.clear();
    gyro = Gyroscope();
    Gyroscope::ResetProvider();
    acceleration = Vector3(0, 0, -1);
    simulateTouchWithMouse = true;
    simulateMouseWithTouches = true;
}

Touch Input::GetTouch(int i) {
    if (i >= 0 && i < touchCount) return touches[i];
    if (!S().warnedTouchIndex) {
        S().warnedTouchIndex = true;
        Debug::LogWarning("Input.GetTouch(" + std::to_string(i) + "): only " + std::to_string(touchCount) +
                          " touches this frame");
    }
    // An index out of range gives a cancelled touch with finger -1, which cannot be mistaken for a
    // live one.
    Touch t;
    t.fingerId = -1;
    t.phase = TouchPhase::Canceled;
    t.tapCount = 0;
    return t;
}

bool Input::GetKey(KeyCode k) {
    // Key codes that stand for mouse buttons are answered from the button state; the rest index
    // the key arrays, where validKey rejects 0 and anything past the end.
    int b = KeyCodeMouseButton(k);
    if (b >= 0) return GetMouseButton(b);
    return validKey(k) && S().keyHeld[static_cast<int>(k)];
}
bool Input::GetKeyDown(KeyCode k) {
    int b = KeyCodeMouseButton(k);
    if (b >= 0) return GetMouseButtonDown(b);
    return validKey(k) && S().keyDown[static_cast<int>(k)];
}
bool Input::GetKeyUp(KeyCode k) {
    int b = KeyCodeMouseButton(k);
    if (b >= 0) return GetMouseButtonUp(b);
    return validKey(k) && S().keyUp[static_cast<int>(k)];
}

// Covers keys and mouse buttons; a touch counts only through the mouse button it simulates.
bool Input::anyKey() {
    const State& s = S();
    return std::any_of(s.keyHeld.begin(), s.keyHeld.end(), [](bool v) { return v; }) ||
           std::any_of(s.mouseHeld.begin(), s.mouseHeld.end(), [](bool v) { return v; });
}

bool Input::anyKeyDown() {
    const State& s = S();
    return std::any_of(s.keyDown.begin(), s.keyDown.end(), [](bool v) { return v; }) ||
           std::any_of(s.mouseDown.begin(), s.mouseDown.end(), [](bool v) { return v; });
}

bool Input::GetMouseButton(int button) {
    return button >= 0 && button < kMouseButtons && S().mouseHeld[button];
}
bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < kMouseButtons && S().mouseDown[button];
}
bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < kMouseButtons && S().mouseUp[button];
}

// Key axes jump between -1, 0 and 1 without smoothing, and opposite keys held together give 0.
// Mouse axes are a tenth of the frame's movement: from x 100 to 130 gives 3.
float Input::GetAxis(const std::string& name) {
    const State& s = S();
    auto held = [](KeyCode a, KeyCode b) { return GetKey(a) || GetKey(b); };
    if (name == "Mouse X") return (mousePosition.x - s.previousMouse.x) * 0.1f;
    if (name == "Mouse Y") return (mousePosition.y - s.previousMouse.y) * 0.1f;
    if (name == "Mouse ScrollWheel") return mouseScrollDelta.y * 0.1f;
    if (name == "Horizontal")
        return (held(KeyCode::RightArrow, KeyCode::D) ? 1.0f : 0.0f) -
               (held(KeyCode::LeftArrow, KeyCode::A) ? 1.0f : 0.0f);
    if (name == "Vertical")
        return (held(KeyCode::UpArrow, KeyCode::W) ? 1.0f : 0.0f) -
               (held(KeyCode::DownArrow, KeyCode::S) ? 1.0f : 0.0f);
    // insert reports whether the name is new, so each unknown axis is logged once until Reset.
    if (S().warnedAxes.insert(name).second)
        Debug::LogWarning("Input.GetAxis: no axis named \"" + name + "\"");
    return 0;
}

// Refers to the live list, which the next BeginFrame clears and refills; copy it to keep it
// longer.
const std::vector<PointerEvent>& Input::pointerEvents() {
    return S().pointer;
}

// State after the frame's events: a press and release within one frame reads false here, though
// pointerEvents() holds both.
bool Input::pointerHeld() {
    return S().primaryFinger >= 0 || S().pointerHeldByMouse;
}

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}
