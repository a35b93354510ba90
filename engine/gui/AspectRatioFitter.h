#pragma once
// Holds the picture of the object's screen image to one width-to-height ratio, by moving and sizing its
// rect each frame before the GUI is drawn: keeping its width or its height, or as the largest rect that
// fits inside the frame around it or the smallest that covers it, centred. The frame is `frame` (GUI
// space), or the whole screen while that has no size. Used where a camera picture fills a view.
#include "engine/core/Component.h"
#include "engine/math/Rect.h"

// Off leaves the rect alone; KeepWidth sets the height from the width, KeepHeight the width from the
// height; Inside fits the frame, Cover covers it.
enum class FitMode { Off, KeepWidth, KeepHeight, Inside, Cover };

class AspectRatioFitter : public Behaviour {
  public:
    FitMode mode = FitMode::Off;
    float ratio = 1;  // width / height
    Rect frame;

    void LateUpdate() override;
    // The rect of that mode and ratio for the current rect within the frame; a ratio that is not above
    // 0 leaves the rect as it is.
    static Rect Fit(const Rect& current, const Rect& frame, FitMode mode, float ratio);
};
