#pragma once
// Pieces the map scene and the tutorial scene both build: flat-coloured materials, the tap markers and
// the controller's sound objects.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"

class ScenePieces {
  public:
    static std::shared_ptr<Material> Flat(const std::string& name, Color c);
    // A tap marker that fades away on its own after a moment.
    static Prefab TapEffect(const std::string& name, Color c);
    // The first `count` (at most 28) sound objects by index under "Sounds"; the clip names say what each
    // one is for. Entry 10 is the background music's template: off, for the controller to copy.
    static std::vector<ObjectRef<GameObject>> Sounds(int count);
};
