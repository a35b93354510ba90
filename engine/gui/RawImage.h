#pragma once
// A picture on the screen: the part `uvRect` of a texture (0..1 from its lower left; a negative size
// mirrors it) over `rect` (GUI space), turned about the rect's centre by the object's own rotation
// about its z axis (counter-clockwise on screen), tinted by `color`. It is drawn in the GUI pass at
// `depth` (higher depths behind), so a background image sits under the screens drawn at depth 0.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture2D.h"

class RawImage : public Behaviour {
  public:
    std::shared_ptr<Texture2D> texture;
    Rect uvRect{0, 0, 1, 1};
    Rect rect;
    Color color = Color::white();
    int depth = 0;

    // Degrees counter-clockwise: the object's local rotation about z.
    float rotation() const;
    void OnGUI() override;
};
