#pragma once
// One label of the screen-space label layer (see LabelLayer): a text with font, size, colour and an
// optional outline, or an image. Its object's world position is read as a screen point: x and y in
// pixels from the lower left (input space, as Camera::WorldToScreenPoint gives), z the distance in
// front of the camera. A script that makes a label follow something in the world writes that point
// into the object's position every frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/TextAnchor.h"
#include "engine/render/Texture2D.h"

enum class ScreenLabelKind { Text, Image };

class ScreenLabel : public Component {
  public:
    ScreenLabelKind kind = ScreenLabelKind::Text;
    bool enabled = true;

    std::string text;
    std::string font;  // font name; empty: the default font
    int fontSize = 14;
    Color color = Color::white();
    bool outline = false;
    Color outlineColor = Color::black();
    Vector2 outlineDistance{1, -1};  // pixels
    // Where the text block or the image sits relative to the label's point.
    TextAnchor alignment = TextAnchor::MiddleCenter;

    std::shared_ptr<Texture2D> image;
    Vector2 size{32, 32};  // the image's size on screen, in pixels
    Color imageColor = Color::white();

    ScreenLabel();
    ~ScreenLabel() override;

    // Every label in creation order, whatever its state.
    static const std::vector<ScreenLabel*>& all();

    std::string describe() const override;

  private:
    static std::vector<ScreenLabel*>& registry();
};
