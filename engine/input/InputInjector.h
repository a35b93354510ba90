#pragma once
// Feeds input to the engine: tests, the window and the --input script call it. Events are queued in
// frame batches: what is injected now is applied at the next frame's input step, and the gesture helpers
// spread their events over the frames after it (one batch per frame). Positions are in input space
// (pixels, y up) unless the helper says GUI (y down, as rects in the GUI draw list).
#include <deque>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/InputScript.h"
#include "engine/math/Rect.h"

class InputInjector {
  public:
    // Applied at the next frame's input step (framesAhead 0), or that many frames later.
    static void push(InputEvent e, int framesAhead = 0);

    // Touches. tap: down and up in the next frame (the touch shows Began, then Ended the frame after).
    static void tap(Vector2 pos, int finger = 0);
    static void press(Vector2 pos, int finger = 0);
    static void move(Vector2 pos, int finger = 0);
    static void release(Vector2 pos, int finger = 0);
    static void cancel(Vector2 pos, int finger = 0);
    // Down at `from` next frame, then `frames` moves in equal steps ending at `to`, then up at `to`:
    // frames + 2 frames in all (phases Began, Moved × frames, Ended).
    static void drag(Vector2 from, Vector2 to, int frames, int finger = 0);
    // Fingers 0 and 1 side by side about `center`, their distance going from `fromDistance` to
    // `toDistance` over `frames` moves; down and up as for drag.
    static void pinch(Vector2 center, float fromDistance, float toDistance, int frames);

    // GUI space helpers (y down).
    static Vector2 fromGui(Vector2 guiPoint);
    static void tapGui(Vector2 guiPoint, int finger = 0) { tap(fromGui(guiPoint), finger); }
    // Taps the centre of a rect of the GUI draw list.
    static void tapRect(const Rect& guiRect, int finger = 0) { tapGui(guiRect.center(), finger); }

    // Mouse.
    static void mouseDown(int button, Vector2 pos);
    static void mouseUp(int button, Vector2 pos);
    static void mouseMove(Vector2 pos);
    static void click(int button, Vector2 pos);  // down and up in the next frame
    static void scroll(Vector2 delta);

    // Keys. key: down next frame, up the frame after (held for one frame).
    static void keyDown(KeyCode k);
    static void keyUp(KeyCode k);
    static void key(KeyCode k);
    static void typeText(const std::string& text);

    static void setGyroAttitude(Quaternion q);
    static void setAcceleration(Vector3 a);

    // Plays a script on the game clock from the next frame on (replacing one already playing).
    static void play(InputScript script);
    static bool playing();
    static void stopScript();

    // For the input module: steps the script and moves the next batch onto the end of `queue`.
    static void collect(std::deque<InputEvent>& queue);
    // Drops every queued event and the script.
    static void clear();
    // Frames that still have queued events.
    static int pendingFrames();
};
