#pragma once
// Data on every animal template: which parts of the model the game colours, hides and labels.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class GameObject;
class Transform;
class SkinnedMeshRenderer;
class Material;

class PlayerModel : public Behaviour {
  public:
    ObjectRef<SkinnedMeshRenderer> skinMesh;  // the visible body
    ObjectRef<GameObject> heightObj;          // anchor above the model, parent of floating labels
    ObjectRef<Transform> headObj;
    ObjectRef<GameObject> textObj;                               // a herd member's name label
    std::vector<ObjectRef<GameObject>> bonusObjs;                // extra parts; empty entries are skipped
    std::vector<std::shared_ptr<Material>> CurMaterialOrigHerd;  // the model's own materials
};
