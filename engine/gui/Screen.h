#pragma once
// The screen in pixels (GUI space: x right, y down; input space: y up). The window sets it on resize;
// tests set it directly. safeArea is the part not covered by a display cut-out (input space).
#include "engine/math/Rect.h"

struct Screen {
    static inline int width = 960;
    static inline int height = 640;
    static inline Rect safeArea{0, 0, 960, 640};
    static inline float dpi = 160;
    static void SetResolution(int w, int h) {
        width = w;
        height = h;
        safeArea = Rect(0, 0, static_cast<float>(w), static_cast<float>(h));
    }
};
