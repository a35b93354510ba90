#pragma once
// Data on every animal template: which parts of the model the game colours, hides and labels.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"

class PlayerModel : public Behaviour {
  public:
    ObjectRef<SkinnedMeshRenderer> skinMesh;  // the visible body
    ObjectRef<GameObject> heightObj;          // anchor above the model, parent of floating labels
    ObjectRef<Transform> headObj;
    ObjectRef<GameObject> textObj;                               // a herd member's name label
    std::vector<ObjectRef<GameObject>> bonusObjs;                // extra parts; empty entries are skipped
    std::vector<std::shared_ptr<Material>> CurMaterialOrigHerd;  // the model's own materials
};
