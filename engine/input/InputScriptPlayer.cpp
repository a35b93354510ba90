/*
 * Plays a parsed script by pushing input events to InputInjector as the game clock reaches them.
 * Each call of step works in a fixed order: it releases the keys that the previous step pressed
 * for key commands, moves the running gestures on, then starts the events that are due. Most
 * commands are finished once start has pushed their events, but drags and pinches stay in
 * gestures_, where advance moves them by the clock and lifts the fingers one step after the end is
 * reached.
 */
#include "engine/input/InputScriptPlayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Trace.h"
#include "engine/input/InputInjector.h"

namespace {
// Used in two units: seconds when step looks for due events, and a fraction of the whole gesture
// in advance.
constexpr double kTolerance = 1e-6;  // as the engine's waits: a fixed frame time lands on the event

// Converts the point from GUI to input space when the event is pushed, not when the script is
// parsed. For mouse buttons the finger argument carries the button number.
InputEvent at(InputEvent::Type type, int finger, Vector2 guiPoint) {
    InputEvent e;
    e.type = type;
    e.id = finger;
    e.position = InputInjector::fromGui(guiPoint);
    return e;
}

// Finger 0 is on the left and finger 1 on the right, at the same height: about x 200 with distance
// 100 they are at 150 and 250.
Vector2 pinchFinger(const InputScriptEvent& ev, float distance, int finger) {
    return ev.from + Vector2(finger == 0 ? -distance / 2 : distance / 2, 0);
}

std::string describe(const InputScriptEvent& ev) {
    char buf[128];
    using K = InputScriptEvent::Kind;
    switch (ev.kind) {
        case K::Tap:
            std::snprintf(buf, sizeof buf, "tap %g %g", ev.from.x, ev.from.y);
            break;
        case K::Down:
            std::snprintf(buf, sizeof buf, "down %g %g", ev.from.x, ev.from.y);
            break;
        case K::Move:
            std::snprintf(buf, sizeof buf, "move %g %g", ev.from.x, ev.from.y);
            break;
        case K::Up:
            std::snprintf(buf, sizeof buf, "up %g %g", ev.from.x, ev.from.y);
            break;
        case K::Drag:
            std::snprintf(buf, sizeof buf, "drag %g %g %g %g %g", ev.from.x, ev.from.y, ev.to.x, ev.to.y,
                          ev.duration);
            break;
        case K::Pinch:
            std::snprintf(buf, sizeof buf, "pinch %g %g %g %g %g", ev.from.x, ev.from.y, ev.fromDistance,
                          ev.toDistance, ev.duration);
            break;
        case K::Key:
            return std::string("key ") + KeyCodeName(ev.key);
        case K::KeyDown:
            return std::string("keydown ") + KeyCodeName(ev.key);
        case K::KeyUp:
            return std::string("keyup ") + KeyCodeName(ev.key);
        // Returned without going through buf, since the typed text can be longer than the buffer.
        case K::Text:
            return "text " + ev.text;
        case K::Scroll:
            std::snprintf(buf, sizeof buf, "scroll %g", ev.scroll);
            break;
        case K::MouseMove:
            std::snprintf(buf, sizeof buf, "mousemove %g %g", ev.from.x, ev.from.y);
            break;
        case K::MouseDown:
        case K::MouseUp:
            std::snprintf(buf, sizeof buf, "%s %d %g %g", ev.kind == K::MouseDown ? "mousedown" : "mouseup",
                          ev.button, ev.from.x, ev.from.y);
            break;
        case K::Gyro:
            std::snprintf(buf, sizeof buf, "gyro %g %g %g", ev.euler.x, ev.euler.y, ev.euler.z);
            break;
    }
    return buf;
}
}  // namespace

void InputScriptPlayer::step(double now) {
    // Releases go out first, so if the same key is pressed again in this step, its new press
    // follows the release.
    for (KeyCode k : keysUp_) {
        InputEvent e;
        e.type = InputEvent::Type::KeyUp;
        e.key = k;
        InputInjector::push(e);
    }
    // Must be emptied before new events start: start fills the list again with keys to release on
    // the next step.
    keysUp_.clear();
    // Gestures under way move on before new events start, so a new press comes after a release.
    for (auto& g : gestures_) advance(g, now);
    // advance only marks a gesture as done; erasing it inside the loop above would invalidate the
    // iteration.
    gestures_.erase(
        std::remove_if(gestures_.begin(), gestures_.end(), [](const Gesture& g) { return g.done; }),
        gestures_.end());
    // A long frame starts all events that came due in it, in order. The tolerance matters because
    // ten steps of 0.1 add up to slightly less than 1, and an event at time 1 would otherwise
    // start a frame late.
    const auto& events = script_.events();
    while (next_ < events.size() && events[next_].time <= now + kTolerance) start(events[next_++]);
}

void InputScriptPlayer::start(const InputScriptEvent& ev) {
    using K = InputScriptEvent::Kind;
    using T = InputEvent::Type;
    Trace::Event("input", describe(ev));
    switch (ev.kind) {
        case K::Tap:
            InputInjector::push(at(T::TouchDown, 0, ev.from));
            InputInjector::push(at(T::TouchUp, 0, ev.from));
            break;
        case K::Down:
            InputInjector::push(at(T::TouchDown, 0, ev.from));
            break;
        case K::Move:
            InputInjector::push(at(T::TouchMove, 0, ev.from));
            break;
        case K::Up:
            InputInjector::push(at(T::TouchUp, 0, ev.from));
            break;
        case K::Drag:
            InputInjector::push(at(T::TouchDown, 0, ev.from));
            // The gestures of this step have already been advanced, so the first move comes with
            // the next step, after the press.
            gestures_.push_back({ev, false, false});
            break;
        case K::Pinch:
            // A pinch uses finger 0 as well, the same finger as tap, down, move, up and drag, so
            // these commands overlap if their times do.
            for (int f = 0; f < 2; ++f)
                InputInjector::push(at(T::TouchDown, f, pinchFinger(ev, ev.fromDistance, f)));
            gestures_.push_back({ev, false, false});
            break;
        case K::Key:
        case K::KeyDown:
        case K::KeyUp: {
            InputEvent e;
            e.type = ev.kind == K::KeyUp ? T::KeyUp : T::KeyDown;
            e.key = ev.key;
            InputInjector::push(e);
            // This is all that sets key apart from keydown, which holds the key until the script
            // has a keyup.
            if (ev.kind == K::Key) keysUp_.push_back(ev.key);
            break;
        }
        case K::Text: {
            InputEvent e;
            e.type = T::Text;
            e.text = ev.text;
            InputInjector::push(e);
            break;
        }
        case K::Scroll: {
            InputEvent e;
            e.type = T::Scroll;
            e.scroll = {0, ev.scroll};
            InputInjector::push(e);
            break;
        }
        case K::MouseMove:
            InputInjector::push(at(T::MouseMove, 0, ev.from));
            break;
        case K::MouseDown:
        case K::MouseUp:
            InputInjector::push(at(ev.kind == K::MouseDown ? T::MouseDown : T::MouseUp, ev.button, ev.from));
            break;
        case K::Gyro: {
            InputEvent e;
            e.type = T::Gyro;
            e.attitude = Quaternion::Euler(ev.euler);
            InputInjector::push(e);
            break;
        }
    }
}

void InputScriptPlayer::advance(Gesture& g, double now) {
    using T = InputEvent::Type;
    const InputScriptEvent& ev = g.ev;
    const bool pinch = ev.kind == InputScriptEvent::Kind::Pinch;
    // The last move went out in the previous step, so the touch rests at the end point for a step
    // before it lifts there.
    if (g.reachedEnd) {
        if (pinch) {
            for (int f = 0; f < 2; ++f)
                InputInjector::push(at(T::TouchUp, f, pinchFinger(ev, ev.toDistance, f)));
        } else {
            InputInjector::push(at(T::TouchUp, 0, ev.to));
        }
        g.done = true;
        return;
    }
    // Progress is measured from the scripted time, not from the step that started the gesture, so
    // the frame rate does not change its speed. A drag at time 2 lasting 0.5 is halfway at 2.25. A
    // duration of 0 avoids the division and counts as complete.
    double t = ev.duration > 0 ? (now - ev.time) / ev.duration : 1.0;
    // Clamped so that a late frame cannot overshoot: at 2.7 that drag would be at 1.4, but it
    // lands on the end point.
    if (t + kTolerance >= 1) {
        t = 1;
        g.reachedEnd = true;
    }
    float f = static_cast<float>(t);
    if (pinch) {
        // From 100 to 300 at f 0.5 the distance is 200, which puts each finger 100 from the
        // centre.
        float d = ev.fromDistance + (ev.toDistance - ev.fromDistance) * f;
        for (int i = 0; i < 2; ++i) InputInjector::push(at(T::TouchMove, i, pinchFinger(ev, d, i)));
    } else {
        InputInjector::push(at(T::TouchMove, 0, Vector2::Lerp(ev.from, ev.to, f)));
    }
}
