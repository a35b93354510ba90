#include "engine/gui/AspectRatioFitter.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/gui/RawImage.h"
#include "engine/gui/Screen.h"

Rect AspectRatioFitter::Fit(const Rect& current, const Rect& parent, AspectMode mode, float ratio) {
    if (!(ratio > 0) || !std::isfinite(ratio)) return current;
    switch (mode) {
        case AspectMode::WidthControlsHeight:
            return Rect(current.x, current.y, current.width, current.width / ratio);
        case AspectMode::HeightControlsWidth:
            return Rect(current.x, current.y, current.height * ratio, current.height);
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            const bool wider = parent.width / parent.height > ratio;
            // Fitting a wider parent is bound by its height; covering it, by its width.
            const bool byHeight = (mode == AspectMode::FitInParent) == wider;
            const float w = byHeight ? parent.height * ratio : parent.width;
            const float h = byHeight ? parent.height : parent.width / ratio;
            return Rect(parent.x + (parent.width - w) / 2, parent.y + (parent.height - h) / 2, w, h);
        }
        case AspectMode::None:
            break;
    }
    return current;
}

void AspectRatioFitter::LateUpdate() {
    RawImage* image = GetComponent<RawImage>();
    if (!image || aspectMode == AspectMode::None) return;
    const Rect p = parent.width > 0 && parent.height > 0
                       ? parent
                       : Rect(0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height));
    image->rect = Fit(image->rect, p, aspectMode, aspectRatio);
}
