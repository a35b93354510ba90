#pragma once
// A script of timed input for a headless run (--input FILE). One event per line:
//
//   <time> <command> <arguments>
//
// <time> is the game time in seconds at which the event starts (the first frame whose clock has
// reached it). Coordinates are screen pixels with y DOWN from the top edge, as a person reads a
// screenshot (GUI space); they are turned into input space when the event is played, with the screen
// size of that moment. Commands:
//
//   tap X Y                    finger 0 down and up (the touch ends the frame after)
//   down X Y / move X Y / up X Y
//   drag X1 Y1 X2 Y2 SECONDS   finger 0 down at 1, moving each frame to reach 2 after SECONDS,
//                              released the frame after it got there
//   pinch X Y D1 D2 SECONDS    fingers 0 and 1 side by side about X Y, their distance going from D1
//                              to D2 (pixels) over SECONDS, released as for drag
//   key NAME                   key down, up the next frame (names: Space, Return, Escape, UpArrow,
//                              LeftArrow, A, Alpha1, LeftShift, ...; Up, Left, Enter, Esc also work)
//   keydown NAME / keyup NAME
//   text ANYTHING              types the rest of the line (after one space) as it stands
//   scroll DY                  mouse wheel
//   mousemove X Y              the mouse pointer moves, no button held for it
//   mousedown B X Y / mouseup B X Y
//                              mouse button B (0 left, 1 right, 2 middle) at X Y
//   gyro X Y Z                 the gyroscope's attitude, as Euler angles in degrees
//
// Blank lines and lines whose first non-blank character is '#' are ignored, and so is a '#' comment
// after the arguments of every command but text. A bad line is reported with its number and left out;
// the rest of the script still plays. Events play in time order; lines with the same time in file
// order.
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector.h"

struct InputScriptEvent {
    enum class Kind {
        Tap,
        Down,
        Move,
        Up,
        Drag,
        Pinch,
        Key,
        KeyDown,
        KeyUp,
        Text,
        Scroll,
        MouseMove,
        MouseDown,
        MouseUp,
        Gyro
    };
    double time = 0;
    Kind kind = Kind::Tap;
    Vector2 from;  // GUI space (y down)
    Vector2 to;
    float fromDistance = 0;  // pinch
    float toDistance = 0;
    double duration = 0;  // drag, pinch
    KeyCode key = KeyCode::None;
    std::string text;
    float scroll = 0;
    int button = 0;  // mousedown, mouseup
    Vector3 euler;   // gyro
    int line = 0;
};

class InputScript {
  public:
    static InputScript Parse(const std::string& text);
    // A file that cannot be read (missing, a folder, larger than kMaxBytes) gives an empty script with
    // one error. A pipe can be read too.
    static InputScript Load(const std::string& path);
    static constexpr size_t kMaxBytes = 16 << 20;

    const std::vector<InputScriptEvent>& events() const { return events_; }
    // "line 3: unknown command "tapp"", one per bad line.
    const std::vector<std::string>& errors() const { return errors_; }
    bool ok() const { return errors_.empty(); }

  private:
    std::vector<InputScriptEvent> events_;
    std::vector<std::string> errors_;
};
