#pragma once
// Draws a GUI pass's draw list over the image: backgrounds (colour, then texture), text with the
// style's font size, colour, alignment, padding and wrapping, and DrawTexture images, all tinted by
// the GUI colour of the call. Higher depths are drawn first (behind), calls of one depth in order.
// Coordinates are image pixels, as GUI space is.
#include <memory>

#include "engine/gui/GUIDrawList.h"
#include "engine/gui/GUIStyle.h"
#include "engine/math/Rect.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture2D.h"

class RasterizerPool;

class GUIRenderer {
  public:
    // Text size used when a style's font size is 0.
    static constexpr int kDefaultFontSize = 13;

    // Large pictures and fills are shared out over `pool` (the renderer's by default).
    static void Draw(RenderTarget& target, const GUIDrawList& list, RasterizerPool* pool = nullptr);
    static void DrawItem(RenderTarget& target, const GUIDrawItem& item);

    // Art with fixed edges: the border (in texture pixels) keeps its size and only the middle stretches,
    // so rounded panels keep round corners at any size. Set by whoever makes the texture.
    static void SetBorder(const std::shared_ptr<Texture2D>& texture, RectOffset border);
    static RectOffset Border(const Texture2D* texture);

    // The texture over the rect (negative sizes mirror it), tinted; image rows run top down, texture
    // rows bottom up, so the texture's top row lands at the rect's top.
    static void DrawImage(RenderTarget& target, const Texture2D& texture, const Rect& rect, Color tint);
    // The part `uv` of the texture (0..1 from its lower left, a negative size mirrors; places outside
    // take the edge texel) over the rect turned by `rotation` degrees counter-clockwise about its centre.
    static void DrawImageTurned(RenderTarget& target, const Texture2D& texture, const Rect& rect,
                                const Rect& uv, float rotation, Color tint);
    static void FillRect(RenderTarget& target, const Rect& rect, Color color);
};
