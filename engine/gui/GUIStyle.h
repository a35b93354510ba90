#pragma once
// The look of one kind of GUI element: font size, text colour, background, alignment, wrapping and
// padding. Styles live in a GUISkin and are found by name; screens change them during a pass (font
// sizes by heightScale, a column's text colour) and every draw call records the values it saw.
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/TextAnchor.h"
#include "engine/render/Texture2D.h"

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    constexpr RectOffset() = default;
    constexpr RectOffset(int l, int r, int t, int b) : left(l), right(r), top(t), bottom(b) {}
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    bool operator==(const RectOffset& o) const {
        return left == o.left && right == o.right && top == o.top && bottom == o.bottom;
    }
};

// What an element looks like in one state (the game only uses the normal one).
struct GUIStyleState {
    Color textColor = Color::black();
    Color backgroundColor = Color::clear();  // drawn under the background texture, if any
    std::shared_ptr<Texture2D> background;
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

struct GUIStyle {
    std::string name;
    int fontSize = 0;  // 0: the renderer's default size
    FontStyle fontStyle = FontStyle::Normal;
    GUIStyleState normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    RectOffset padding;

    GUIStyle() = default;
    explicit GUIStyle(std::string n) : name(std::move(n)) {}
};
