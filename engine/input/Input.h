#pragma once
// This frame's input: touches, mouse, keys, typed text, gyroscope and acceleration. The input module
// forms it at frame step 1 from the events queued since (InputInjector: tests, the window, the --input
// script); everything here then holds still for the rest of the frame.
//
// Positions are screen pixels with y up from the bottom edge; the GUI's y is Screen::height - y.
//
// Touch phases: Began in the frame a finger goes down, then Moved in a frame it moved, Stationary in a
// frame it did not, Ended (or Canceled) in the frame it lifts, and the touch is gone the frame after.
// A finger that goes down and up in the same frame shows Began in that frame and Ended in the next, so
// every touch is seen beginning; a move queued in the frame a finger went down waits for the next
// frame. A second press of the same finger, button or key within one frame waits for the next frame,
// and a finger that goes down again while its last touch still shows Ended waits one frame more
// (events are never merged or lost, only spread over frames).
//
// The mouse and the first finger stand in for each other as the app needs: with simulateTouchWithMouse
// the left button held down is touch 0 (the desktop plays as a phone); with simulateMouseWithTouches
// the first finger also presses mouse button 0 and moves mousePosition. The GUI reads the primary
// pointer (the real left button or the real first finger) through pointerEvents().
#include <deque>
#include <string>
#include <vector>

#include "engine/input/Gyroscope.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PointerEvent.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector.h"

class Input {
  public:
    static inline int touchCount = 0;
    static inline std::vector<Touch> touches;  // in the order the fingers went down
    static inline Vector3 mousePosition;       // z is 0
    static inline Vector2 mouseScrollDelta;    // wheel units this frame (y: away from the user > 0)
    static inline std::string inputString;     // typed this frame; '\b' is a backspace, '\n' a return
    static inline Gyroscope gyro;
    static inline Vector3 acceleration{0, 0, -1};

    static inline bool simulateTouchWithMouse = true;
    static inline bool simulateMouseWithTouches = true;

    // Touch i of this frame; out of range logs once and gives a cancelled touch.
    static Touch GetTouch(int i);

    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    static bool GetKey(const std::string& name) { return GetKey(KeyCodeFromName(name)); }
    static bool GetKeyDown(const std::string& name) { return GetKeyDown(KeyCodeFromName(name)); }
    static bool GetKeyUp(const std::string& name) { return GetKeyUp(KeyCodeFromName(name)); }
    static bool anyKey();
    static bool anyKeyDown();

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // "Mouse X", "Mouse Y" (movement × 0.1), "Mouse ScrollWheel" (wheel × 0.1), "Horizontal" and
    // "Vertical" (arrows or WASD, -1 to 1, unsmoothed). Another name logs once and reads 0.
    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name) { return GetAxis(name); }

    // The primary pointer's presses and releases this frame, in order.
    static const std::vector<PointerEvent>& pointerEvents();
    static bool pointerHeld();

    // For the input module: forms this frame from the queued events; events that must wait for the
    // next frame stay in the queue.
    static void BeginFrame(std::deque<InputEvent>& queue);
    // Forgets every touch, key and button (tests).
    static void Reset();
};
