/*
 * Turns immediate-mode GUI calls into a draw list and matches pointer events to the controls that
 * were called. BeginPass() loads the frame's events, each button or text field then takes an id in
 * call order and runs those events against its rect, and EndPass() publishes the list and works
 * out which press and which focus carry over. Controls have no objects of their own: a held press
 * and the focus are remembered only as ids, so they stay with a control only while the calls
 * before it hand out the same number of ids in each pass.
 */
#include "engine/gui/GUI.h"

#include <set>

#include "engine/core/Debug.h"
#include "engine/core/Trace.h"
#include "engine/gui/Screen.h"
#include "engine/input/Input.h"

namespace {

// A pointer event shared by the controls of the pass. The first enabled control called whose rect
// contains a press takes it, so where controls overlap the earlier call wins.
struct PassEvent {
    PointerEvent::Type type;
    Vector2 position;  // GUI space
    int owner = -1;    // the control that took this press
    bool taken = false;
};

// State behind the GUI functions. The lists, events, ids and textFields belong to one pass; hot,
// focus, lastTexts and the warning flags live on between passes until Reset().
struct PassState {
    bool inPass = false;
    GUIDrawList current;
    GUIDrawList last;
    std::vector<PassEvent> events;
    int hot = -1;    // the control holding a press from an earlier frame
    int focus = -1;  // the text field with the keyboard focus
    int nextId = 0;
    std::set<int> textFields;  // ids of this pass's text fields
    std::set<std::string> lastTexts;
    bool warnedOutside = false;
    bool warnedTexture = false;
};

PassState& P() {
    static PassState s;
    return s;
}

bool outside() {
    PassState& p = P();
    if (p.inPass) return false;
    if (!p.warnedOutside) {
        p.warnedOutside = true;
        Debug::LogWarning("GUI functions draw only inside OnGUI; this call was ignored");
    }
    return true;
}

// Copies the style and the current GUI::color, depth and enabled into the item, so later changes
// to them do not affect what is already recorded. Callers use the returned reference to fill in
// what only their kind needs.
GUIDrawItem& record(GUIDrawKind kind, const Rect& r, const std::string& text, const GUIStyle* style) {
    GUIDrawItem item;
    item.kind = kind;
    item.rect = r;
    item.text = text;
    if (style) {
        item.styleName = style->name;
        item.fontSize = style->fontSize;
        item.fontStyle = style->fontStyle;
        item.textColor = style->normal.textColor;
        item.backgroundColor = style->normal.backgroundColor;
        item.background = style->normal.background;
        item.alignment = style->alignment;
        item.wordWrap = style->wordWrap;
        item.padding = style->padding;
    }
    item.color = GUI::color;
    item.depth = GUI::depth;
    item.enabled = GUI::enabled;
    return P().current.add(std::move(item));
}

// Runs the pass's pointer events against control `id`. Returns true when a press on it came up inside
// it; `tookPress` tells whether it took a press in this pass.
bool interact(int id, const Rect& r, bool& tookPress) {
    PassState& p = P();
    tookPress = false;
    bool fired = false;
    // Starts from the press carried over from earlier frames and replays this frame's events in
    // order. Press and release in one frame therefore fire at once, while a press held over
    // several frames fires in the pass that brings its release. p.hot itself stays untouched until
    // EndPass(), since later controls need the same starting point.
    int owner = p.hot;
    for (PassEvent& e : p.events) {
        switch (e.type) {
            case PointerEvent::Type::Down:
                if (!e.taken && GUI::enabled && r.Contains(e.position)) {
                    e.taken = true;
                    e.owner = id;
                    tookPress = true;
                }
                // A press that nobody has taken yet, or that another control took, ends this
                // control's hold.
                owner = e.taken ? e.owner : -1;
                break;
            case PointerEvent::Type::Up:
                if (owner == id && GUI::enabled && r.Contains(e.position)) fired = true;
                owner = -1;
                break;
            case PointerEvent::Type::Cancel:
                owner = -1;
                break;
        }
    }
    return fired;
}

// Whether text field `id` holds the focus after this pass's presses seen so far.
bool focusedNow(int id) {
    PassState& p = P();
    const PassEvent* lastDown = nullptr;
    for (const PassEvent& e : p.events)
        if (e.type == PointerEvent::Type::Down) lastDown = &e;
    // The latest press decides: on this field it gives focus, anywhere else it takes it away.
    // Without a press the focus of the earlier pass stands.
    if (lastDown) return lastDown->taken && lastDown->owner == id;
    return p.focus == id;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte character
// counts once.
size_t utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

std::string utf8Prefix(const std::string& s, size_t chars) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Cuts at the first byte of the character after the limit. With a limit of 2, an "a",
            // a two-byte character and a "b" are cut at byte 3, before the "b".
            if (n == chars) return s.substr(0, i);
            ++n;
        }
    }
    return s;
}

void popUtf8(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        // Continuation bytes come off first; the loop ends once the lead byte is gone, which
        // removes one whole character.
        if ((c & 0xC0) != 0x80) break;
    }
}

// Applies the typed characters in order, so a backspace makes room for what follows it. With a
// limit of 2, "ab" and the input "c", backspace, "d" give "ad": the c is dropped, the b deleted
// and the d added.
std::string edit(std::string text, const std::string& typed, int maxLength) {
    for (size_t i = 0; i < typed.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(typed[i]);
        if (c == '\b') {
            popUtf8(text);
            continue;
        }
        if (c < 0x20 || c == 0x7F) continue;  // one line: returns and other controls are not text
        // A whole UTF-8 character at a time, so the limit never splits one.
        size_t len = 1;
        if (c >= 0xF0)
            len = 4;
        else if (c >= 0xE0)
            len = 3;
        else if (c >= 0xC0)
            len = 2;
        if (maxLength >= 0 && utf8Length(text) >= static_cast<size_t>(maxLength)) {
            // Skips the rest of the refused character; the loop's own increment covers its first
            // byte.
            i += len - 1;
            continue;
        }
        text += typed.substr(i, len);
        i += len - 1;
    }
    return text;
}

std::string escapeForTrace(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\n')
            out += "\\n";
        else if (c == '"')
            out += "\\\"";
        else
            out += c;
    }
    return out;
}

const GUIStyle& named(const std::string& styleName) {
    return GUI::skin->GetStyle(styleName);
}

}  // namespace

void GUI::Label(const Rect& r, const std::string& text) {
    Label(r, text, skin->label);
}
void GUI::Label(const Rect& r, const std::string& text, const std::string& styleName) {
    // Checked before the lookup, so an ignored call does not ask the skin for a style.
    if (outside()) return;
    Label(r, text, named(styleName));
}
void GUI::Label(const Rect& r, const std::string& text, const GUIStyle& style) {
    if (outside()) return;
    record(GUIDrawKind::Label, r, text, &style);
}

void GUI::Box(const Rect& r, const std::string& text) {
    Box(r, text, skin->box);
}
void GUI::Box(const Rect& r, const std::string& text, const std::string& styleName) {
    if (outside()) return;
    Box(r, text, named(styleName));
}
void GUI::Box(const Rect& r, const std::string& text, const GUIStyle& style) {
    if (outside()) return;
    record(GUIDrawKind::Box, r, text, &style);
}

bool GUI::Button(const Rect& r, const std::string& text) {
    return Button(r, text, skin->button);
}
bool GUI::Button(const Rect& r, const std::string& text, const std::string& styleName) {
    if (outside()) return false;
    return Button(r, text, named(styleName));
}
bool GUI::Button(const Rect& r, const std::string& text, const GUIStyle& style) {
    if (outside()) return false;
    // The id is taken even while GUI::enabled is false, so disabling a button does not shift the
    // ids of the controls after it.
    int id = P().nextId++;
    bool took = false;
    bool fired = interact(id, r, took);
    record(GUIDrawKind::Button, r, text, &style).pressed = fired;
    return fired;
}

std::string GUI::TextField(const Rect& r, const std::string& text, int maxLength) {
    return TextField(r, text, maxLength, skin->textField);
}
std::string GUI::TextField(const Rect& r, const std::string& text, const GUIStyle& style) {
    return TextField(r, text, -1, style);
}
std::string GUI::TextField(const Rect& r, const std::string& text, const std::string& styleName) {
    if (outside()) return text;
    return TextField(r, text, -1, named(styleName));
}
std::string GUI::TextField(const Rect& r, const std::string& text, int maxLength,
                           const std::string& styleName) {
    if (outside()) return text;
    return TextField(r, text, maxLength, named(styleName));
}
// The text lives with the caller, who must pass the returned string in again on the next pass or
// the typing is lost.
std::string GUI::TextField(const Rect& r, const std::string& text, int maxLength, const GUIStyle& style) {
    if (outside()) return text;
    PassState& p = P();
    int id = p.nextId++;
    p.textFields.insert(id);
    bool took = false;
    interact(id, r, took);
    bool focused = enabled && focusedNow(id);
    // Stored at once so that hasTextFocus() is already true for the rest of this pass.
    if (focused) p.focus = id;
    // The limit also trims text the caller passed in, focused or not. Such trimming does not set
    // GUI::changed; only an edit by typing does.
    std::string result = maxLength >= 0 ? utf8Prefix(text, static_cast<size_t>(maxLength)) : text;
    if (focused && !Input::inputString.empty()) {
        std::string edited = edit(result, Input::inputString, maxLength);
        if (edited != result) changed = true;
        result = std::move(edited);
    }
    GUIDrawItem& item = record(GUIDrawKind::TextField, r, result, &style);
    item.focused = focused;
    return result;
}

void GUI::DrawTexture(const Rect& r, const std::shared_ptr<Texture2D>& texture) {
    DrawTextureWithTexCoords(r, texture, Rect(0, 0, 1, 1));
}

void GUI::DrawTextureWithTexCoords(const Rect& r, const std::shared_ptr<Texture2D>& texture,
                                   const Rect& texCoords, float rotation) {
    if (outside()) return;
    // The warning comes once until Reset(), since the same call would otherwise log on every pass.
    if (!texture) {
        if (!P().warnedTexture) {
            P().warnedTexture = true;
            Debug::LogWarning("GUI.DrawTexture: the texture is not set");
        }
        return;
    }
    GUIDrawItem& item = record(GUIDrawKind::Texture, r, "", nullptr);
    item.texture = texture;
    item.uvRect = texCoords;
    item.rotation = rotation;
}

const GUIDrawList& GUI::drawList() {
    return P().last;
}
const GUIDrawList& GUI::currentDrawList() {
    return P().current;
}
bool GUI::hasTextFocus() {
    return P().focus >= 0;
}
bool GUI::inPass() {
    return P().inPass;
}

// Leaves hot, focus and the last list alone, because they carry over from the previous pass.
// GUI::color, depth and enabled go back to their defaults, so a value left set by one pass does
// not leak into the next.
void GUI::BeginPass(const std::vector<PointerEvent>& pointer) {
    PassState& p = P();
    p.inPass = true;
    p.current.clear();
    p.nextId = 0;
    p.textFields.clear();
    p.events.clear();
    const float h = static_cast<float>(Screen::height);
    // Pointer y is flipped into GUI space, where y grows downwards: with a screen height of 900, a
    // pointer y of 100 becomes 800.
    for (const PointerEvent& e : pointer) p.events.push_back({e.type, {e.position.x, h - e.position.y}});
    skin = nullptr;
    color = Color::white();
    depth = 0;
    enabled = true;
    changed = false;
}

void GUI::EndPass() {
    PassState& p = P();
    if (!p.inPass) return;
    p.inPass = false;
    // The press still held after this frame, and the keyboard focus.
    int owner = p.hot;
    for (const PassEvent& e : p.events) {
        if (e.type == PointerEvent::Type::Down) {
            owner = e.taken ? e.owner : -1;
            // A press on a button or on empty space clears the focus, as only the ids of this
            // pass's text fields qualify.
            p.focus = e.taken && p.textFields.count(e.owner) ? e.owner : -1;
        } else {
            owner = -1;
        }
    }
    p.hot = owner;
    // A focused field that was not called in this pass loses the focus, so its id cannot pass the
    // keyboard to a field called later.
    if (!p.textFields.count(p.focus)) p.focus = -1;

    p.last = std::move(p.current);
    p.current.clear();

    std::set<std::string> texts;
    for (const GUIDrawItem& i : p.last)
        if (!i.text.empty()) texts.insert(i.text);
    // Only texts absent from the previous pass are traced, each once. If "Score 1" stays and
    // "Score 2" is new, the event holds just "Score 2"; a text that disappears updates the memory
    // without an event.
    if (texts != p.lastTexts) {
        std::string appeared;
        for (const GUIDrawItem& i : p.last) {
            if (i.text.empty() || p.lastTexts.count(i.text)) continue;
            std::string quoted = "\"" + escapeForTrace(i.text) + "\"";
            // The quotes are part of the search, so "1" is not mistaken for a part of "10".
            if (appeared.find(quoted) != std::string::npos) continue;
            if (!appeared.empty()) appeared += ' ';
            appeared += quoted;
        }
        if (!appeared.empty()) Trace::Event("gui-text", appeared);
        p.lastTexts = std::move(texts);
    }
}

void GUI::Reset() {
    PassState& p = P();
    // Also forgets the traced texts and the warnings given, so both can appear again.
    p = PassState();
    skin = nullptr;
    color = Color::white();
    depth = 0;
    enabled = true;
    changed = false;
}
