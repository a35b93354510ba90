#pragma once
// Pieces several scenes build: flat-coloured materials, the sun, the tap markers, the floating text, the
// frame-rate meter and the sound objects.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"

class FPS;

class ScenePieces {
  public:
    static std::shared_ptr<Material> Flat(const std::string& name, Color c);
    // A primitive drawn with the material, without a collider.
    static GameObject* Shape(const std::string& name, PrimitiveType type, std::shared_ptr<Material> m,
                             Transform* parent = nullptr);
    // Flat ground with its tag: a plane of 10 x 10 times `scale` at the local position, and a box
    // collider of the same size whose top is the plane.
    static GameObject* Ground(const std::string& name, const std::string& tag, Color c, Vector3 localPosition,
                              float scale, Transform* parent = nullptr);
    // The scenes' one sun: the directional light "Directional Light", 50 degrees down, 30 to the left.
    static GameObject* Sun();
    // A tap marker that fades away on its own after a moment.
    static Prefab TapEffect(const std::string& name, Color c);
    // The floating 3D text ("Restored!", "5 Spirit xp", "Graphics adjusted."): it goes after 2 s.
    static Prefab FloatingText();
    // The frame-rate meter "FPS" with its display "FPS Display" under it, shown from the start.
    static FPS* FrameRateMeter();
    // The controller's first `count` (at most 28) sound objects by index under "Sounds", clips from the
    // sound table. Entry 10 is the background music's template: off, for the controller to copy.
    static std::vector<ObjectRef<GameObject>> Sounds(int count);
    // Sound objects "sound <i> <use>" under "Sounds" for the given uses of the sound table, in order.
    static std::vector<ObjectRef<GameObject>> Sounds(const std::vector<std::string>& uses);
};
