#pragma once
// The immediate-mode GUI. Behaviours call these functions from OnGUI; the engine runs exactly one GUI
// pass per frame (frame step 8) with that frame's pointer presses, and each call appends an entry to the
// pass's draw list (GUIDrawList.h). After the pass the list stays readable (GUI::drawList()) until the
// next pass ends: the renderer draws it and tests read it after a tick.
//
// Coordinates: GUI space, pixels with y down from the top edge; rects may have negative sizes (mirrored
// art). Styles come from the current skin (GUI::skin), by name or as a GUIStyle; a style's values are
// read at the call, so a screen may change font sizes and colours during the pass.
//
// Input rules:
// - A Button returns true when the pointer went down inside it and came up inside it; down and up may
//   come in different frames or in the same frame. When controls overlap, the first one drawn under the
//   pointer takes the press (later ones never see it). A press that went down outside a button does not
//   fire it, wherever it comes up.
// - Labels, boxes and textures take no input: a press passes through them to the controls drawn later.
// - Controls drawn while GUI::enabled is false draw but take no press.
// - A TextField takes a press like a button and gets the keyboard focus with it; a press on anything
//   else, or a frame in which the focused field is not drawn, ends the focus. The focused field applies
//   the frame's typed text (Input::inputString: characters appended, '\b' deletes the last one) and
//   never holds more than maxLength characters (UTF-8 characters, not bytes).
// - Controls are told apart across frames by their place in the pass (the n-th button or text field),
//   as in the engine the game was written for.
// - A press handler may change the game's state or send messages in the middle of the pass; the rest
//   of the pass still draws.
//
// Each pass starts with the built-in skin, GUI::color white, GUI::depth 0 and GUI::enabled true. When
// the set of texts drawn changes from one pass to the next, the texts that appeared go to the trace as
// one "gui-text" event.
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/GUIDrawList.h"
#include "engine/gui/GUISkin.h"
#include "engine/gui/GUISkinSlot.h"
#include "engine/gui/GUIStyle.h"
#include "engine/input/PointerEvent.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture2D.h"

class GUI {
  public:
    static inline GUISkinSlot skin;
    static inline Color color = Color::white();  // tint of everything drawn, alpha included
    // Recorded with each entry: the renderer draws higher depths behind lower ones, and within one depth
    // in call order. Presses follow call order only.
    static inline int depth = 0;
    static inline bool enabled = true;
    static inline bool changed = false;  // a text field's text changed in this pass

    static void Label(const Rect& r, const std::string& text);
    static void Label(const Rect& r, const std::string& text, const GUIStyle& style);
    static void Label(const Rect& r, const std::string& text, const std::string& styleName);

    static void Box(const Rect& r, const std::string& text);
    static void Box(const Rect& r, const std::string& text, const GUIStyle& style);
    static void Box(const Rect& r, const std::string& text, const std::string& styleName);

    static bool Button(const Rect& r, const std::string& text);
    static bool Button(const Rect& r, const std::string& text, const GUIStyle& style);
    static bool Button(const Rect& r, const std::string& text, const std::string& styleName);

    // maxLength < 0: no limit.
    static std::string TextField(const Rect& r, const std::string& text, int maxLength = -1);
    static std::string TextField(const Rect& r, const std::string& text, const GUIStyle& style);
    static std::string TextField(const Rect& r, const std::string& text, const std::string& styleName);
    static std::string TextField(const Rect& r, const std::string& text, int maxLength,
                                 const GUIStyle& style);
    static std::string TextField(const Rect& r, const std::string& text, int maxLength,
                                 const std::string& styleName);

    // The texture stretched over the rect, tinted by GUI::color. A null texture draws nothing (logged once).
    static void DrawTexture(const Rect& r, const std::shared_ptr<Texture2D>& texture);
    // The part `texCoords` of the texture (0..1 from its lower left; a negative size mirrors) over the
    // rect, turned by `rotation` degrees counter-clockwise about the rect's centre.
    static void DrawTextureWithTexCoords(const Rect& r, const std::shared_ptr<Texture2D>& texture,
                                         const Rect& texCoords, float rotation = 0);

    // The last complete pass.
    static const GUIDrawList& drawList();
    // The pass under way (empty outside one).
    static const GUIDrawList& currentDrawList();
    static bool hasTextFocus();

    // Pass control, for the GUI module (and tests that draw without the engine). Pointer events are in
    // input space (y up), as Input::pointerEvents() gives them.
    static void BeginPass(const std::vector<PointerEvent>& pointer);
    static void EndPass();
    static bool inPass();
    // Forgets the lists, the held press and the focus (tests).
    static void Reset();
};
