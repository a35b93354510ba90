#pragma once
// The animal templates by species number, as the controller's species component holds them
// (entry 0 holds no species). Each model is a plain stand-in for the art: a body on a skinned
// renderer with two material slots (coat and markings) over sub-meshes of their own, and a third
// sub-mesh for the sticker slot that the spirit look adds; a head, a label anchor above the body and
// the species' four animation clips.
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/math/Color.h"

class AnimalModels {
  public:
    // 50 entries: [0] empty, [1..49] the species in the species table's order. The templates share
    // their meshes and materials; renderers tint their own copies.
    static std::vector<Prefab> Templates();
    // The coat and markings colours of a species (1 to 49; others give grey).
    static Color CoatColour(int species);
    static Color MarkingsColour(int species);
};
