#pragma once
// The screen-space label layer: the labels that follow points of the 3D scene (place names, icons),
// drawn after the 3D scene and before the GUI draw list. Labels are ScreenLabel components; Items()
// gives what is to be drawn this frame, back to front (the farthest first, so nearer labels cover
// farther ones; equal distances in creation order).
//
// A label is drawn when it is enabled, its object is active in the hierarchy and not being destroyed,
// it has something to show (a non-empty text, or an image) and its point lies in front of the camera
// (z > 0). A point behind the camera projects mirrored onto the screen, so it is never drawn.
//
//   for (const LabelLayerItem& item : LabelLayer::Items()) drawLabel(item);
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/ScreenLabel.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/TextAnchor.h"
#include "engine/render/Texture2D.h"

struct LabelLayerItem {
    ScreenLabelKind kind = ScreenLabelKind::Text;
    Vector2 screen;   // pixels from the lower left (input space)
    Vector2 gui;      // the same point in GUI space (pixels from the upper left, y down)
    float depth = 0;  // distance in front of the camera
    std::string text;
    std::string font;
    int fontSize = 0;
    Color color;
    bool outline = false;
    Color outlineColor;
    Vector2 outlineDistance;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    std::shared_ptr<Texture2D> image;
    Vector2 size;
    Color imageColor;
    std::uint64_t labelId = 0;  // the ScreenLabel's instance id
};

class LabelLayer {
  public:
    static std::vector<LabelLayerItem> Items();
    // Whether this label is drawn this frame, by the rules above.
    static bool IsDrawn(const ScreenLabel& label);
};
