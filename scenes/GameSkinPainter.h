#pragma once
// Draws the skin's art at start-up: anti-aliased shapes painted over one another into an image, then
// handed out as a texture. Coordinates are pixels from the top left (y down), as the GUI's.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Texture2D.h"

class GameSkinPainter {
  public:
    GameSkinPainter(int width, int height);

    int width() const { return w_; }
    int height() const { return h_; }

    void circle(float cx, float cy, float r, Color c);
    void ring(float cx, float cy, float r, float thickness, Color c);
    void ellipse(float cx, float cy, float rx, float ry, Color c);
    void roundRect(float x0, float y0, float x1, float y1, float radius, Color c);
    void roundRectOutline(float x0, float y0, float x1, float y1, float radius, float thickness, Color c);
    // A stroke with round ends.
    void line(float x0, float y0, float x1, float y1, float thickness, Color c);
    void polyline(const std::vector<Vector2>& points, float thickness, Color c);
    // Filled by the even-odd rule.
    void polygon(const std::vector<Vector2>& points, Color c);
    // A five-pointed star.
    void star(float cx, float cy, float outer, float inner, Color c);

    std::shared_ptr<Texture2D> texture(const std::string& name) const;

  private:
    // Paints c where the signed distance (pixels, negative inside) says, within the box.
    template <class Distance>
    void shade(float x0, float y0, float x1, float y1, Color c, Distance d);

    int w_, h_;
    std::vector<Color> px_;
};
