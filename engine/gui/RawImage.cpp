/*
 * Draws the texture through GUI, rotated by the object's transform.
 */
#include "engine/gui/RawImage.h"

#include "engine/core/Transform.h"
#include "engine/gui/GUI.h"

float RawImage::rotation() const {
    return transform()->localEulerAngles().z;
}

void RawImage::OnGUI() {
    if (!texture) return;
    // Tint and depth are shared by the whole pass, so later controls need the old values back.
    const Color tint = GUI::color;
    const int depthBefore = GUI::depth;
    GUI::color = color;
    GUI::depth = depth;
    GUI::DrawTextureWithTexCoords(rect, texture, uvRect, rotation());
    GUI::color = tint;
    GUI::depth = depthBefore;
}
