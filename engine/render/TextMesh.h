#pragma once
// Text drawn in the world at the object's position, facing along the object's forward axis.
// characterSize scales the glyphs (world units per font unit, with fontSize 0 meaning the font's own
// size); lines are laid out by alignment and the block is placed by anchor.
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/TextAnchor.h"

enum class TextAlignment { Left, Center, Right };

class TextMesh : public Component {
public:
    std::string text;
    std::string font;  // font name; empty: the default font
    int fontSize = 0;
    float characterSize = 1;
    float lineSpacing = 1;
    float offsetZ = 0;
    int tabSize = 4;
    bool richText = true;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    Color color = Color::white();
};
