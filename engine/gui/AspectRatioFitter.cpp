/*
 * Recomputes the image's rect in LateUpdate() from its current value, with the arithmetic kept in
 * the static Fit(), which touches no object state.
 */
#include "engine/gui/AspectRatioFitter.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/gui/RawImage.h"
#include "engine/gui/Screen.h"

Rect AspectRatioFitter::Fit(const Rect& current, const Rect& frame, FitMode mode, float ratio) {
    // Written as a negation so that NaN is refused along with zero and negative ratios.
    if (!(ratio > 0) || !std::isfinite(ratio)) return current;
    switch (mode) {
        case FitMode::KeepWidth:
            return Rect(current.x, current.y, current.width, current.width / ratio);
        case FitMode::KeepHeight:
            return Rect(current.x, current.y, current.height * ratio, current.height);
        case FitMode::Inside:
        case FitMode::Cover: {
            const bool wider = frame.width / frame.height > ratio;
            // Fitting a wider frame is bound by its height; covering it, by its width.
            const bool byHeight = (mode == FitMode::Inside) == wider;
            // For a 1600 x 900 frame and ratio 4/3, Inside takes the height and gives 1200 x 900
            // at x offset 200; Cover takes the width and gives 1600 x 1200 at y offset -150,
            // overhanging equally above and below.
            const float w = byHeight ? frame.height * ratio : frame.width;
            const float h = byHeight ? frame.height : frame.width / ratio;
            return Rect(frame.x + (frame.width - w) / 2, frame.y + (frame.height - h) / 2, w, h);
        }
        case FitMode::Off:
            break;
    }
    return current;
}

void AspectRatioFitter::LateUpdate() {
    RawImage* image = GetComponent<RawImage>();
    if (!image || mode == FitMode::Off) return;
    const Rect p = frame.width > 0 && frame.height > 0
                       ? frame
                       : Rect(0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height));
    image->rect = Fit(image->rect, p, mode, ratio);
}
