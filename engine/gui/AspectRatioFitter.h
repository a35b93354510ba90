#pragma once
// Keeps the screen image on its object (RawImage) at a width-to-height ratio, each frame before the GUI
// pass (LateUpdate):
//   None                 leaves the rect alone;
//   WidthControlsHeight  keeps the width and sets the height;
//   HeightControlsWidth  keeps the height and sets the width;
//   FitInParent          the largest rect of the ratio inside the parent, centred in it;
//   EnvelopeParent       the smallest rect of the ratio that covers the parent, centred on it.
// The parent is `parent` (GUI space), or the whole screen while it has no size.
#include "engine/core/Component.h"
#include "engine/math/Rect.h"

enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

class AspectRatioFitter : public Behaviour {
  public:
    AspectMode aspectMode = AspectMode::None;
    float aspectRatio = 1;  // width / height
    Rect parent;

    void LateUpdate() override;
    // The rect of that mode and ratio for the current rect within the parent; a ratio that is not above
    // 0 leaves the rect as it is.
    static Rect Fit(const Rect& current, const Rect& parent, AspectMode mode, float ratio);
};
