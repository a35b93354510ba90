#pragma once
// What one GUI pass drew, in call order. Each entry keeps the values the call saw (the style's font
// size, colours, alignment and padding at that moment, GUI::color, GUI::depth), so tests can ask "was
// "retrys left: 3" drawn, where, how big?" and the renderer can draw the pass after it ended.
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/GUIStyle.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture2D.h"

enum class GUIDrawKind { Label, Box, Button, TextField, Texture };

const char* GUIDrawKindName(GUIDrawKind kind);

struct GUIDrawItem {
    GUIDrawKind kind = GUIDrawKind::Label;
    Rect rect;  // GUI space: pixels, y down; sizes may be negative (mirrored art)
    std::string text;
    std::string styleName;  // empty for DrawTexture
    int fontSize = 0;
    FontStyle fontStyle = FontStyle::Normal;
    Color textColor;                        // the style's normal text colour
    Color backgroundColor;                  // the style's normal background colour
    std::shared_ptr<Texture2D> background;  // the style's normal background texture
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    RectOffset padding;
    Color color = Color::white();        // GUI::color at the call: tints text and background, alpha included
    std::shared_ptr<Texture2D> texture;  // DrawTexture's texture
    Rect uvRect{0, 0, 1, 1};             // the part of it drawn (0..1 from its lower left)
    float rotation = 0;                  // degrees counter-clockwise about the rect's centre
    int depth = 0;                       // GUI::depth at the call
    int order = 0;                       // position in the pass
    bool enabled = true;                 // GUI::enabled at the call (disabled controls take no input)
    bool pressed = false;                // a button that fired in this pass
    bool focused = false;                // a text field with the keyboard focus

    // The text colour as drawn: the style's colour tinted by GUI::color.
    Color drawnTextColor() const { return textColor * color; }
};

class GUIDrawList {
  public:
    void clear() { items_.clear(); }
    GUIDrawItem& add(GUIDrawItem item);

    const std::vector<GUIDrawItem>& items() const { return items_; }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const GUIDrawItem& operator[](size_t i) const { return items_[i]; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // The first entry whose text is exactly `text`; nullptr when none.
    const GUIDrawItem* find(const std::string& text) const;
    // The first entry whose text contains `fragment`.
    const GUIDrawItem* findContaining(const std::string& fragment) const;
    // The first entry drawn with the style (exact name), optionally of one kind.
    const GUIDrawItem* findStyle(const std::string& styleName) const;
    const GUIDrawItem* findStyle(const std::string& styleName, GUIDrawKind kind) const;
    std::vector<const GUIDrawItem*> withStyle(const std::string& styleName) const;
    std::vector<const GUIDrawItem*> ofKind(GUIDrawKind kind) const;
    int countStyle(const std::string& styleName) const;
    bool contains(const std::string& text) const { return find(text) != nullptr; }
    // Every non-empty text in draw order.
    std::vector<std::string> texts() const;
    // One line per entry (kind, style, rect, text), for test failure messages.
    std::string describe() const;

  private:
    std::vector<GUIDrawItem> items_;
};
