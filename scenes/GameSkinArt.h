#pragma once
// The skin's pictures, painted once per run: rounded panels for the frames, round icon buttons
// (close, accept, deny, arrows, GPS, menu, herd, scores, ...), energy pips, fight banners and tutorial
// hints. Styles without a picture keep their plain colours.
#include <memory>
#include <string>

#include "engine/gui/GUIStyle.h"
#include "engine/render/Texture2D.h"

class GameSkinArt {
  public:
    // The picture for a style name, or null when the style has none ("blank" and the text styles).
    static std::shared_ptr<Texture2D> For(const std::string& styleName);
    // Gives the style its picture (a style with a picture draws no plain background colour).
    static void Apply(GUIStyle& style);
};
